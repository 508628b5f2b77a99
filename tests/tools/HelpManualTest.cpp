#include "tools/HelpManual.h"

#include <QDir>
#include <QFile>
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
    for (const char *page : {"top.html", "study.html", "option.html"}) {
        const QUrl url = HelpPageUrl(QString::fromLatin1(page), folder);
        ASSERT_TRUE(url.isValid()) << page;
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_TRUE(QFile::exists(url.toLocalFile()));
    }

    // A link that leads nowhere would leave the learner at a browser error.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.html")})) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("charset=\"utf-8\""))) << name.toStdString();
        for (auto match = link.globalMatch(html); match.hasNext();) {
            const QString target = match.next().captured(1);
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
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    EXPECT_EQ(HelpPageUrl(QStringLiteral("top.html"), dir.path()), QUrl::fromLocalFile(dir.filePath("top.html")));
    for (const char *name : {"missing.html", "", "sub", "..", "../top.html", "/etc/passwd"})
        EXPECT_FALSE(HelpPageUrl(QString::fromLatin1(name), dir.path()).isValid()) << name;
}

} // namespace

