/*
 * Checks that HtmlNoteFile turns plain text into a whole UTF-8 HTML page, with markup characters
 * escaped and line ends shown as <br>. It also checks that Write replaces an older file, fails
 * without leaving folders behind, and that the default file sits under the runtime folder. Body
 * cuts out what lies between "<body>\n" and the last "\n</body>", so the cases compare only the
 * converted text.
 */
#include "platform/HtmlNoteFile.h"

#include "tests/support/RuntimeTestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Body(const QString &text)
{
    const QString page = HtmlNoteFile::ToHtml(text);
    const QString head = QStringLiteral("<body>\n");
    // For a page ending "<body>\nX\n</body></html>", start lands just after that newline and the
    // length stops before the final one, which gives X.
    const int start = page.indexOf(head) + head.size();
    return page.mid(start, page.lastIndexOf(QStringLiteral("\n</body>")) - start);
}

TEST(HtmlNoteFile, IsAWholePageThatDeclaresUtf8)
{
    const QString page = HtmlNoteFile::ToHtml(QStringLiteral("単語"));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<html>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("\n</body></html>")));
    EXPECT_EQ(Body(QStringLiteral("単語")), QStringLiteral("単語"));
}

TEST(HtmlNoteFile, OutsideTextCannotAddMarkupAndLineBreaksShow)
{
    struct Case
    {
        QString text;
        QString body;
    };
    // "&lt;" must become "&amp;lt;", so an existing entity is not passed through. Both \r\n and a
    // lone \n become a single <br>.
    const Case cases[] = {
        {QStringLiteral("<script>alert(1)</script>"), QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")},
        {QStringLiteral("Tom & Jerry"), QStringLiteral("Tom &amp; Jerry")},
        {QStringLiteral("&lt;"), QStringLiteral("&amp;lt;")},
        {QStringLiteral("\"quoted\" and 'single'"), QStringLiteral("&quot;quoted&quot; and &#39;single&#39;")},
        {QStringLiteral("<a href=\"x\">"), QStringLiteral("&lt;a href=&quot;x&quot;&gt;")},
        {QStringLiteral("一行目\r\n二行目\r\n"), QStringLiteral("一行目<br>二行目<br>")},
        {QStringLiteral("lone\nfeed"), QStringLiteral("lone<br>feed")},
        {QStringLiteral("a <b>\r\n&c"), QStringLiteral("a &lt;b&gt;<br>&amp;c")},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Body(c.text), c.body) << c.text.toStdString();
}

TEST(HtmlNoteFile, WritesThePageAsUtf8AndReplacesAnOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(HtmlNoteFile::kFileName);
    ASSERT_TRUE(HtmlNoteFile::Write(path, QStringLiteral("古い説明")));
    // The file must hold exactly the page for the second text, with nothing left of the first.
    ASSERT_TRUE(HtmlNoteFile::Write(path, QStringLiteral("説明 <新>")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), HtmlNoteFile::ToHtml(QStringLiteral("説明 <新>")));
}

TEST(HtmlNoteFile, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    QTemporaryDir dir;
    // Write does not create a missing parent folder; it fails instead.
    EXPECT_FALSE(HtmlNoteFile::Write(dir.filePath(QStringLiteral("missing/___note.html")), QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing"))));
    // An empty path fails as well.
    EXPECT_FALSE(HtmlNoteFile::Write(QString(), QStringLiteral("x")));
}

TEST(HtmlNoteFile, LivesInThePrivateRuntimeFolder)
{
    RuntimeTestEnvironment runtime;
    // RuntimeTestEnvironment supplies the base folder, and the note lies under zel7 inside it.
    EXPECT_EQ(HtmlNoteFile::DefaultPath(), runtime.Base() + QStringLiteral("/zel7/___note.html"));
}

} // namespace
