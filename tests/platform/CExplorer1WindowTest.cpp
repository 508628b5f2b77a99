/*
 * Tests the page viewer. Navigate accepts a local HTML file given as a path or as a file URL, and
 * it reads the file afresh each time. It refuses web, script, missing-file and folder addresses,
 * leaving the shown page as it was. A web link clicked in a page is passed to the desktop, where
 * UrlRecorder captures it.
 */
#include "platform/CExplorer1.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include "tests/support/UrlRecorder.h"

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE inside this void helper returns only from the helper, so the calling test carries
// on.
void WriteFile(const QString &path, const QString &html)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(html.toUtf8());
}

TEST(CExplorer1, ShowsLocalPagesAgainAfterTheyChangeAndRefusesOtherAddresses)
{
    QTemporaryDir dir;
    const QString note = dir.filePath(QStringLiteral("___note.html"));
    WriteFile(note, QStringLiteral("<html><body>\n基本単語<br>&lt;b&gt;\n</body></html>"));

    CExplorer1 browser;
    ASSERT_TRUE(browser.Navigate(note));
    EXPECT_EQ(browser.toPlainText().trimmed(), QStringLiteral("基本単語\n<b>"));
    EXPECT_EQ(browser.LocationPath(), note);

    WriteFile(note, QStringLiteral("<html><body>\n新しい説明\n</body></html>"));
    // The same file, loaded again by its file URL, must show the new content, so nothing is kept
    // from the first load.
    ASSERT_TRUE(browser.Navigate(QUrl::fromLocalFile(note).toString()));
    EXPECT_EQ(browser.toPlainText().trimmed(), QStringLiteral("新しい説明"));

    for (const QString &address : {QStringLiteral("https://example.org/"), QStringLiteral("javascript:alert(1)"),
                                   dir.filePath(QStringLiteral("missing.html")), dir.path()})
        EXPECT_FALSE(browser.Navigate(address)) << address.toStdString();
    EXPECT_EQ(browser.toPlainText().trimmed(), QStringLiteral("新しい説明"));
}

TEST(CExplorer1, ALinkToTheWebOpensInTheUsersBrowser)
{
    QTemporaryDir dir;
    const QString note = dir.filePath(QStringLiteral("note.html"));
    WriteFile(note, QStringLiteral("<a href=\"https://example.org/word\">word</a>"));
    CExplorer1 browser;
    ASSERT_TRUE(browser.Navigate(note));

    UrlRecorder recorder({QStringLiteral("https")});
    // Emitting anchorClicked acts as the click. The URL must go to the recorder while the viewer
    // stays on the note.
    emit browser.anchorClicked(QUrl(QStringLiteral("https://example.org/word")));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0], QUrl(QStringLiteral("https://example.org/word")));
    EXPECT_EQ(browser.LocationPath(), note);
}

} // namespace

