#include "tools/HelpManual.h"
#include "tools/HelpViewer.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// The desktop's browser shows the manual; where there is none, the program's own window
// does; a page the manual lacks opens nothing anywhere.
TEST(HelpViewer, TheDesktopFirstThenTheProgramsOwnWindow)
{
    QList<QUrl> desktopGot;
    QList<QUrl> ownWindowGot;
    auto desktop = [&desktopGot](bool hasBrowser) {
        return [&desktopGot, hasBrowser](const QUrl &url) {
            desktopGot << url;
            return hasBrowser;
        };
    };
    auto ownWindow = [&ownWindowGot](const QUrl &url) {
        ownWindowGot << url;
        return true;
    };
    const QUrl study = HelpPageUrl(QStringLiteral("study.html"));
    ASSERT_TRUE(study.isValid());

    EXPECT_TRUE(HelpViewer::Open(QStringLiteral("study.html"), desktop(true), ownWindow));
    EXPECT_EQ(desktopGot, QList<QUrl>{study});
    EXPECT_TRUE(ownWindowGot.isEmpty());

    EXPECT_TRUE(HelpViewer::Open(QStringLiteral("study.html"), desktop(false), ownWindow));
    EXPECT_EQ(ownWindowGot, QList<QUrl>{study});

    desktopGot.clear();
    ownWindowGot.clear();
    EXPECT_FALSE(HelpViewer::Open(QStringLiteral("no-such-page.html"), desktop(false), ownWindow));
    EXPECT_TRUE(desktopGot.isEmpty());
    EXPECT_TRUE(ownWindowGot.isEmpty());
}

} // namespace
