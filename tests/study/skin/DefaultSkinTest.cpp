/*
 * Runs the shipped default skin script through SkinHost against a fake dialog and a recording
 * canvas, and checks what it does through the text calls those two record. The fixture points the
 * dialog at the skin under ZEL_SHARE_DIR and at a user settings file in the test's own folder.
 * Start loads the skin and applies its design for one mode; tests then read the dialog's Move,
 * Show and Font calls and the canvas's painting calls. The tests cover layout at three window
 * heights, painting and animation in every dialog step, when the strip moves, and the learner's
 * own fonts and colours.
 */
#include "tests/support/PrintQString.h"
#include "FakeSkinDialog.h"
#include "RecordingSkinCanvas.h"
#include "SkinTestFolder.h"
#include "study/skin/SkinHost.h"

#include <QRect>
#include <gtest/gtest.h>
#include <map>

namespace {

// The skin the installation ships, run in every study mode as the study dialog runs it.
class DefaultSkinTest : public ::testing::Test
{
protected:
    DefaultSkinTest()
    {
        // The skin is read from the folder named by ZEL_SHARE_DIR, so these tests need that
        // variable to point at the folder holding skin7.
        dialog.settings.skinPath = qEnvironmentVariable("ZEL_SHARE_DIR") + QStringLiteral("/skin7/default.lua");
        // The user file lives in the test's own folder, so a test can write settings into it
        // before Start.
        dialog.settings.skinUserFilePath = folder.FilePath(QStringLiteral("user.ini"));
        dialog.settings.learnerName = QStringLiteral("hanako");
        dialog.windowSize = QSize(700, 640);
        dialog.clientSize = QSize(700, 640);
        dialog.state.title = QStringLiteral("日本語を英語に訳そう！");
    }

    void Start(int mode)
    {
        dialog.state.mode = mode;
        // Clearing the recorded calls makes Placed and the Show checks see only this mode's
        // placing; a failed load stops the test at once.
        dialog.calls.clear();
        ASSERT_TRUE(host.LoadSkin());
        host.ApplySkinDesign();
    }

    // Where the skin put each control, by id, from its last placing.
    std::map<int, QRect> Placed() const
    {
        std::map<int, QRect> placed;
        // Each Move call is read as id then left,top,right,bottom, with right and bottom
        // exclusive, hence the minus one for QRect's inclusive corner. A later Move of the same id
        // overwrites the earlier one.
        for (const QString &call : dialog.Calls(QStringLiteral("Move "))) {
            const QStringList parts = call.split(u' ');
            const QStringList edges = parts[2].split(u',');
            placed[parts[1].toInt()] = QRect(QPoint(edges[0].toInt(), edges[1].toInt()),
                                             QPoint(edges[2].toInt() - 1, edges[3].toInt() - 1));
        }
        return placed;
    }

    SkinTestFolder folder;
    FakeSkinDialog dialog;
    RecordingSkinCanvas canvas;
    SkinHost host{dialog, canvas};
};

QList<int> ControlsOfMode(int mode)
{
    // Every mode must place these controls, plus a set that depends on the kind of mode: one for
    // modes 1 and 3, another for mode 5, and a third for 0, 2, 4 and 6.
    QList<int> ids = {1208, 1103, 1101, 4, 3, 1209, 2, 1070, 1071};
    for (int id = 1217; id <= 1228; ++id)
        ids << id;
    if (mode == 1 || mode == 3)
        ids << 1012 << 1013 << 1014 << 1015 << 1016 << 1171 << 1172 << 1173 << 1174;
    else if (mode == 5)
        ids << 1229 << 1231 << 1232; // 1230 takes 1229's place: only one of them shows at a time
    else
        ids << 1026 << 1028 << 1100 << 1102;
    return ids;
}

// The rectangle of the score line the skin painted last: "正解 ... 得点 ...".
QRect ScoreLine(const RecordingSkinCanvas &canvas)
{
    // Only canvas calls holding " 正解 " count; the second word of the last one is read as the
    // rectangle, with the same exclusive edges as Move. With no such call the empty QRect fails
    // the window containment check.
    const QStringList lines = canvas.calls.filter(QStringLiteral(" 正解 "));
    if (lines.isEmpty())
        return {};
    const QStringList edges = lines.last().split(u' ')[1].split(u',');
    return QRect(QPoint(edges[0].toInt(), edges[1].toInt()), QPoint(edges[2].toInt() - 1, edges[3].toInt() - 1));
}

// At its own height and lowered to the least one it names (a low screen), every mode keeps
// its controls, its function keys and its score line inside the window, apart, with room
// for the description and hints.
TEST_F(DefaultSkinTest, EveryModePlacesItsControlsInsideTheWindowWithoutOverlap)
{
    // 640 is the height the fixture starts with; the same check then runs at 560 and 500.
    for (int height : {640, 560, 500}) {
        dialog.windowSize = dialog.clientSize = QSize(700, height);
        const QRect client(QPoint(0, 0), dialog.clientSize);
        for (int mode = 0; mode <= 6; ++mode) {
            SCOPED_TRACE(testing::Message() << "height " << height << " mode " << mode);
            Start(mode);
            EXPECT_EQ(dialog.messages, QStringList());
            EXPECT_EQ(host.IgnoredErrors(), QStringList());
            const std::map<int, QRect> placed = Placed();
            const QList<int> ids = ControlsOfMode(mode);
            for (int id : ids) {
                ASSERT_TRUE(placed.count(id)) << "control " << id;
                EXPECT_TRUE(client.contains(placed.at(id))) << "control " << id;
                for (int other : ids) {
                    if (other != id) {
                        // Every pair is checked both ways. Rectangles that only share an edge do
                        // not intersect, because the exclusive right and bottom edges were turned
                        // into inclusive corners.
                        EXPECT_FALSE(placed.at(id).intersects(placed.at(other))) << id << " " << other;
                    }
                }
            }
            EXPECT_GE(placed.at(1101).height(), 30) << "the description and hints keep a line";
            EXPECT_TRUE(dialog.calls.contains(QStringLiteral("Show 1228 Normal"))) << "function keys shown";
            const bool typing = mode == 0 || mode == 2 || mode == 4 || mode == 6;
            // Control 1028 must be shown as Normal in the typing modes and as Hide in the others;
            // the whole call text is matched, so any other state fails.
            EXPECT_TRUE(dialog.calls.contains(QStringLiteral("Show 1028 ") + QLatin1String(typing ? "Normal" : "Hide")));
            canvas.calls.clear();
            host.Paint();
            const QRect scoreLine = ScoreLine(canvas);
            EXPECT_TRUE(client.contains(scoreLine)) << scoreLine.top() << " " << scoreLine.bottom();
            // y grows downward, so a greater top puts the score line wholly under the last row of
            // control 1228.
            EXPECT_GT(scoreLine.top(), placed.at(1228).bottom()) << "below the function keys";
        }
    }
}

TEST_F(DefaultSkinTest, PaintsAndAnimatesInEveryStateWithoutErrors)
{
    for (int mode = 0; mode <= 6; ++mode) {
        Start(mode);
        // Every step from Init to End is painted once and animated once. Round, banner and answer
        // time vary with the step, so the skin meets both an empty and a set banner.
        for (int step = SkinDialogState::Init; step <= SkinDialogState::End; ++step) {
            dialog.state.step = step;
            dialog.state.round = step % 3;
            dialog.state.showPronounce = true;
            dialog.state.showPronounceByImage = true;
            dialog.state.banner = step % 2 ? QStringLiteral("答え 1 は 5 文字です") : QString();
            dialog.state.answerMsec = step * 1000;
            host.Paint();
            host.AnimationStep();
        }
        EXPECT_EQ(dialog.messages, QStringList()) << mode;
        EXPECT_EQ(dialog.laterMessages, QStringList()) << mode;
        EXPECT_EQ(host.IgnoredErrors(), QStringList()) << mode;
    }
    EXPECT_FALSE(canvas.calls.filter(QStringLiteral("日本語を英語に訳そう！")).isEmpty()) << "the instruction is drawn";
    // No drawn call may contain a "%" at all; any that do are printed one per line.
    EXPECT_TRUE(canvas.calls.filter(QStringLiteral("%")).isEmpty()) << canvas.calls.filter(QStringLiteral("%")).join(u'\n').toStdString();
}

TEST_F(DefaultSkinTest, TheStripMovesOnlyWhileAnAnswerIsAwaited)
{
    Start(0);
    dialog.state.step = SkinDialogState::Reply;
    // Only the two animation steps are recorded; each draws the accent colour e08a2c once, and
    // calls that differ show the strip moved between them.
    canvas.Clear();
    host.AnimationStep();
    host.AnimationStep();
    const QStringList accents = canvas.calls.filter(QStringLiteral(" e08a2c"));
    ASSERT_EQ(accents.size(), 2);
    EXPECT_NE(accents[0], accents[1]);

    dialog.state.step = SkinDialogState::WaitDisplayAnswer;
    host.AnimationStep();
    // The count is taken after the first step that waits to show the answer; the next two steps
    // must present nothing more.
    const int presented = dialog.presented;
    host.AnimationStep();
    host.AnimationStep();
    EXPECT_EQ(dialog.presented, presented) << "a still strip is not drawn again";
}

TEST_F(DefaultSkinTest, UsesTheLearnersFontsAndColoursAndItsOwnPictures)
{
    // The section is the learner's name and each key begins with the skin's file name, so these
    // two entries override the header colour and the question font.
    folder.WriteText(QStringLiteral("user.ini"), QStringLiteral("[hanako]\ndefault.lua_HeaderColor=112233\n"
                                                                "default.lua_QuestionFont=30,1,0,0,0,Test\n"));
    Start(0);
    host.Paint();
    // The header fill spans the whole 700-pixel width in the overridden colour, and the font
    // reaches control 1208 as 30,1,Test.
    EXPECT_TRUE(canvas.calls.contains(QStringLiteral("FillRect 0,0,700,38 112233")));
    EXPECT_TRUE(dialog.calls.contains(QStringLiteral("Font 1208 30,1,Test")));
    // Image slots 101 and 0 hold the skin's own pictures, taken from the skin7 folder beside the
    // script.
    EXPECT_TRUE(canvas.imagePaths[101].endsWith(QStringLiteral("/skin7/default-back.bmp")));
    EXPECT_TRUE(canvas.imagePaths[0].endsWith(QStringLiteral("/skin7/default-mark.bmp")));
    EXPECT_EQ(host.Design().designName, QStringLiteral("標準"));
    EXPECT_EQ(host.Design().colorVars.size(), 10);
    EXPECT_EQ(host.Design().fontVars.size(), 7);
}

} // namespace
