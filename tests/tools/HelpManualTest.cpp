/*
 * Tests how help pages and manual addresses become local file URLs. HelpPageUrl takes a page name
 * and a folder and gives a URL only for an existing file in that folder. HelpManualFileUrl takes
 * any URL and the manual folder, follows symbolic links and "..", and gives the canonical file URL
 * only when that file lies inside the manual. The first test reads the installed manual; the
 * others build a temporary tree of files, folders and links and check which addresses are kept and
 * which are refused.
 */
#include "tools/HelpManual.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString InstalledManual()
{
    return QDir(qEnvironmentVariable("ZEL_SHARE_DIR")).filePath(QStringLiteral("manual"));
}

TEST(HelpManualTest, EveryPageTheProgramOpensIsInstalledAndLinksOnlyToPagesThatAre)
{
    const QString folder = InstalledManual();
    // These are the pages the program opens. Each must resolve to a valid local-file URL whose
    // file exists in the installed manual.
    for (const char *page : {"top.html", "study.html", "option.html"}) {
        const QUrl url = HelpPageUrl(QString::fromLatin1(page), folder);
        ASSERT_TRUE(url.isValid()) << page;
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_TRUE(QFile::exists(url.toLocalFile()));
    }

    // A link that leads nowhere would leave the learner at a browser error.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    // The pattern stops at a quote or '#', so "study.html#keys" is checked as "study.html". A bare
    // "#keys" link matches nothing, because the group needs at least one character.
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.html")})) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // Every page is decoded with fromUtf8, so each page must also declare utf-8, or a browser
        // might read it otherwise.
        EXPECT_TRUE(html.contains(QStringLiteral("charset=\"utf-8\""))) << name.toStdString();
        for (auto match = link.globalMatch(html); match.hasNext();) {
            const QString target = match.next().captured(1);
            // A link is accepted only if HelpPageUrl would open its target, which means the target
            // must exist inside the same folder.
            EXPECT_TRUE(HelpPageUrl(target, folder).isValid()) << name.toStdString() << " -> " << target.toStdString();
        }
    }
}

TEST(HelpManualTest, MissingPagesAndPathsAreNoPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile page(dir.filePath(QStringLiteral("top.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // The folder holds an empty top.html and a subfolder "sub". This lets the test tell an
    // existing page apart from a folder entry.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    EXPECT_EQ(HelpPageUrl(QStringLiteral("top.html"), dir.path()), QUrl::fromLocalFile(dir.filePath("top.html")));
    // Each of these is refused: a missing file, an empty name, a folder, the parent, a way out
    // through "..", and an absolute path outside the folder.
    for (const char *name : {"missing.html", "", "sub", "..", "../top.html", "/etc/passwd"})
        EXPECT_FALSE(HelpPageUrl(QString::fromLatin1(name), dir.path()).isValid()) << name;
}

// The manual's window shows the files of the manual's folder and nothing else of the disk,
// however an address names the file: symbolic links and ".." are followed to the file itself.
TEST(HelpManualTest, OnlyFilesInsideTheManualAreManualFiles)
{
    QTemporaryDir disk;
    ASSERT_TRUE(disk.isValid());
    const QString manual = disk.filePath(QStringLiteral("manual"));
    const QString besideManual = disk.filePath(QStringLiteral("manual-old")); // a folder whose name begins alike
    ASSERT_TRUE(QDir().mkpath(manual + QStringLiteral("/images")));
    // As text, "manual-old/top.html" starts with the manual's path. It is refused only if
    // containment is judged by whole path components.
    ASSERT_TRUE(QDir().mkpath(besideManual));
    for (const QString &path : QStringList{manual + QStringLiteral("/top.html"), manual + QStringLiteral("/images/a.png"),
                                           besideManual + QStringLiteral("/top.html"), disk.filePath(QStringLiteral("secret.txt"))}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // escape.html points outside the manual, alias.html points inside it, and "up" points to the
    // whole temporary disk, so "up/secret.txt" leaves the manual.
    ASSERT_TRUE(QFile::link(disk.filePath(QStringLiteral("secret.txt")), manual + QStringLiteral("/escape.html")));
    ASSERT_TRUE(QFile::link(manual + QStringLiteral("/top.html"), manual + QStringLiteral("/alias.html")));
    ASSERT_TRUE(QFile::link(disk.path(), manual + QStringLiteral("/up")));
    // The manual reached through a link of its own stays the manual.
    const QString linkedManual = disk.filePath(QStringLiteral("linked-manual"));
    ASSERT_TRUE(QFile::link(manual, linkedManual));

    // The expected URL is built from the canonical path. A result matches it only if the function
    // resolves links down to the real file.
    const QString top = QUrl::fromLocalFile(QFileInfo(manual + QStringLiteral("/top.html")).canonicalFilePath()).toString();
    const struct
    {
        QString address;
        QString file; // empty: refused
    } cases[] = {
        {manual + "/top.html", top},
        {manual + "/images/a.png", QUrl::fromLocalFile(QFileInfo(manual + "/images/a.png").canonicalFilePath()).toString()},
        {manual + "/alias.html", top},
        {manual + "/images/../top.html", top},
        {linkedManual + "/top.html", top},
        {manual + "/escape.html", {}},
        {manual + "/up/secret.txt", {}},
        {manual + "/../secret.txt", {}},
        {besideManual + "/top.html", {}},
        {manual + "/missing.html", {}},
        {manual + "/images", {}},
        {manual, {}},
        {"/etc/passwd", {}},
    };
    // A refused address gives an invalid URL. That URL is compared as an empty string, so it
    // matches the empty file field of the refused cases.
    for (const auto &c : cases) {
        const QUrl url = HelpManualFileUrl(QUrl::fromLocalFile(c.address), manual);
        EXPECT_EQ(url.isValid() ? url.toString() : QString(), c.file) << c.address.toStdString();
    }

    // The fragment survives the check, and the manual may be named through its link as well as its
    // real path.
    EXPECT_EQ(HelpManualFileUrl(QUrl(top + QStringLiteral("#keys")), linkedManual).toString(), top + QStringLiteral("#keys"))
        << "a place in the page is kept";
    // A file URL with a host, a remote https URL and an empty URL are all refused.
    QUrl onAnotherHost(top);
    onAnotherHost.setHost(QStringLiteral("server"));
    for (const QUrl &url : {onAnotherHost, QUrl(QStringLiteral("https://example.com/top.html")), QUrl()})
        EXPECT_FALSE(HelpManualFileUrl(url, manual).isValid()) << url.toString().toStdString();
}

} // namespace
