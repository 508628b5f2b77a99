#include "StudyWindowFixture.h"
#include "tests/support/PrintQString.h"

#include "platform/IniFile.h"
#include "study/skin/SkinHost.h"
#include "study/window/StudyDlgSkin.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

// The study window drawn by its skin: the standard skin lays out every mode, keys reach
// the skin first, a broken skin leaves the plain layout after one message, a script error
// while painting is shown once, and the animation ends with the window.

// Waits for the condition; a condition that does not come true in time fails the test.
#define EXPECT_SOON(condition) EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << #condition
#define ASSERT_SOON(condition) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << #condition

namespace {

using Ids = CStudyDlgControls;

// Answers every message box that opens with OK and keeps "caption|text" of each.
class MessageBoxes : public QObject
{
public:
    MessageBoxes()
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown << box->windowTitle() + u'|' + box->text();
            box->accept();
        });
        timer_.start();
    }

    QStringList shown;

private:
    QTimer timer_;
};

// A skin that places the typing controls and paints its header in a colour of its own.
QByteArray SmallSkin(const char *name, const char *headerColor)
{
    return QStringLiteral("DesignName = \"%1\"\n"
                          "DlgWidth_n = 600\n"
                          "DlgHeight_n = 500\n"
                          "function OnInit()\n"
                          "  ZEL.MoveEdit(10, 40, 590, 120, \"Question\")\n"
                          "  ZEL.MoveEdit(10, 130, 480, 160, \"Reply\")\n"
                          "  ZEL.MoveButton(490, 130, 590, 160, \"ok\", \"OK\", \"Normal\")\n"
                          "end\n"
                          "function OnUpdate() ZEL.FillRect(0, 0, 600, 30, \"%2\") end\n")
        .arg(QString::fromUtf8(name), QString::fromLatin1(headerColor))
        .toUtf8();
}

class StudyDialogSkinTest : public StudyWindowTest
{
protected:
    // A skin of the test's own in the test's folder; the learner uses it.
    void UseSkin(const QByteArray &script, const QString &name = QStringLiteral("test.lua"))
    {
        const QString path = WriteSkin(script, name);
        options_[UserOption::Skin7Path].Set(path);
    }

    QString WriteSkin(const QByteArray &script, const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        return path;
    }

    const StudyDlgSkin &Skin() { return Dialog().Skin(); }
    QRgb Pixel(int x, int y) { return Skin().Canvas().BackBuffer().pixel(x, y); }

    // The window keeps inside its screen's free area and shows the whole skin without
    // scrolling: every function button, and the score line below them.
    void ExpectWholeOnItsScreen()
    {
        EXPECT_TRUE(TestScreens::FitsOn(Dialog(), *Dialog().screen())) << Dialog().frameGeometry().height();
        QScrollArea &scroller = Dialog().SurfaceScroller();
        EXPECT_FALSE(scroller.verticalScrollBar()->isVisible());
        const QRect seen = scroller.viewport()->rect();
        for (int id = Ids::kFirstFunctionButtonId; id < Ids::kFirstFunctionButtonId + Ids::kFunctionButtons; ++id)
            EXPECT_TRUE(seen.contains(QRect(Button(id)->mapTo(scroller.viewport(), QPoint(0, 0)), Button(id)->size())))
                << id;
        // The score line's band, at its right end where no text covers it.
        EXPECT_SOON(QColor(Pixel(696, seen.bottom() - 12)) == QColor(0xe9, 0xee, 0xf5));
    }

    // Every control that shows lies inside the window's surface with a size of its own.
    void ExpectEveryShownControlPlaced()
    {
        const QRect window = Dialog().Surface().rect();
        int shown = 0;
        for (QWidget *child : Dialog().Surface().findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible() || child->isWindow())
                continue;
            ++shown;
            const QString name = ControlIds::Of(child) >= 0 ? QString::number(ControlIds::Of(child)) : child->objectName();
            EXPECT_FALSE(child->geometry().isEmpty()) << name.toStdString();
            EXPECT_TRUE(window.contains(child->geometry())) << name.toStdString() << " leaves the window";
        }
        EXPECT_GT(shown, 0);
    }
};

// With ZEL_SCREENSHOT_DIR set (scripts/screenshots-study) the window is saved as a
// picture at each moment a learner meets: a question, a mistake, a review round.
class StandardSkinModeTest : public StudyDialogSkinTest, public ::testing::WithParamInterface<int>
{
protected:
    void Shot(const char *moment)
    {
        const QString folder = QString::fromLocal8Bit(qgetenv("ZEL_SCREENSHOT_DIR"));
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        const QString file = QStringLiteral("%1/skin-mode%2-%3.png").arg(folder).arg(GetParam()).arg(moment);
        EXPECT_TRUE(Dialog().grab().save(file)) << file.toStdString();
    }

    // A wrong answer in the way of the mode, then the right one again.
    void AnswerWrongThenRight(int mode)
    {
        if (StudyMode::IsFourChoice(mode)) {
            Click(Ids::kFirstChoiceButtonId + (Engine().Choices().rightPosition + 1) % 4);
        } else if (mode == StudyMode::kCard) {
            Press(Qt::Key_Space);
            ASSERT_SOON(Button(Ids::kCardOkId)->isEnabled());
            Shot("card-turned");
            Click(Ids::kCardNgId);
            WaitForQuestion();
            return;
        } else {
            Type(QStringLiteral("zzz"));
        }
        ASSERT_SOON(State() == StudyState::Reinput);
        ExpectEveryShownControlPlaced();
        // What the skin is told of the run.
        const SkinDialogState &told = Skin().Host().State();
        EXPECT_SOON(told.step == SkinDialogState::Reinput);
        EXPECT_EQ(told.mode, mode);
        EXPECT_EQ(told.round, SkinDialogState::FirstRound);
        EXPECT_EQ(told.mistakeAll, 1);
        EXPECT_EQ(told.mistakeNow, 1);
        EXPECT_EQ(told.runQuestionCount, 3);
        EXPECT_EQ(told.remainNow, 2);
        EXPECT_EQ(told.title, Engine().ViewState().instruction);
        EXPECT_EQ(told.resultComment, Engine().ViewState().judgeMessage);
        if (StudyMode::IsTyped(mode)) {
            EXPECT_EQ(told.answers, QStringList{Engine().Answers().GetText(0)});
        }
        Shot("mistake");
        GiveRightAnswerAgain(mode);
        if (State() == StudyState::WaitNextTrigger)
            Press(Qt::Key_Space);
        WaitForQuestion();
    }
};

TEST_P(StandardSkinModeTest, LaysOutAndDrawsTheModeAndRunsItToTheEnd)
{
    const int mode = GetParam();
    MessageBoxes boxes;
    // The smallest screen is lower than the skin's 640: the skin lays itself out in the
    // height the screen leaves.
    QScreen *smallest = TestScreens::OfSize(TestScreens::kSmallest);
    ASSERT_NE(smallest, nullptr);
    Open(mode, {201, 202, 203}, smallest);
    WaitForQuestion();
    ASSERT_FALSE(Ended());
    ASSERT_TRUE(Skin().InUse());
    EXPECT_LT(Dialog().Surface().height(), 640);

    ExpectEveryShownControlPlaced();
    ExpectWholeOnItsScreen();
    // The skin draws the texts; the plain layout's labels stay away.
    EXPECT_TRUE(Dialog().findChild<QLabel *>(QStringLiteral("instruction"))->isHidden());
    for (int id = Ids::kFirstFunctionButtonId; id < Ids::kFirstFunctionButtonId + Ids::kFunctionButtons; ++id)
        EXPECT_TRUE(Button(id)->isVisible()) << id;
    EXPECT_SOON(Skin().Canvas().BackBuffer().size() == Dialog().Surface().size());
    // The header is drawn in the skin's colour.
    EXPECT_EQ(QColor(Pixel(300, 4)), QColor(0x3b, 0x6e, 0xa5));
    EXPECT_TRUE(Skin().IsAnimating());
    Shot("question");

    AnswerWrongThenRight(mode);
    Answer(true);
    Answer(true);
    // The review round asks the mistake again.
    ASSERT_FALSE(Ended());
    EXPECT_EQ(Engine().Round(), StudyRound::Review1);
    ExpectEveryShownControlPlaced();
    Shot("review");
    Answer(true);
    // Review round 2 asks every first-round mistake once more.
    ASSERT_FALSE(Ended());
    EXPECT_EQ(Engine().Round(), StudyRound::Review2);
    Answer(true);
    ASSERT_SOON(Ended());
    EXPECT_EQ(result_.shown, 1);
    EXPECT_EQ(result_.counters.wrongFirst, 1);
    EXPECT_FALSE(Skin().IsAnimating());
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, StandardSkinModeTest, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Mode" + std::to_string(info.param);
                         });

TEST_F(StudyDialogSkinTest, AKeyReachesTheSkinFirstAndAConsumedKeyGoesNoFurther)
{
    UseSkin(R"(DesignName = "keys"
DlgWidth_n = 600
DlgHeight_n = 500
function OnInit()
  ZEL.MoveEdit(10, 40, 590, 120, "Question")
  ZEL.MoveEdit(10, 130, 480, 160, "Reply")
  ZEL.MoveButton(490, 130, 590, 160, "ok", "OK", "Normal")
end
function OnKeyDown(key)
  if key == "ENTER" then
    ZEL.FillRect(0, 0, 10, 10, "ff0000")
    return 1
  end
  return 0
end
)");
    Open(StudyMode::kTypeEnglish);
    WaitForQuestion();
    ASSERT_TRUE(Skin().InUse());
    QTest::keyClicks(Control<QLineEdit>(Ids::kAnswerBoxId), Engine().Answers().GetText(0));

    Press(Qt::Key_Return);
    EXPECT_EQ(QColor(Pixel(5, 5)), QColor(0xff, 0, 0));
    EXPECT_EQ(Judged(), 0);

    // A key the skin leaves alone is the run's: the accept button still answers.
    Click(Ids::kAcceptId);
    EXPECT_SOON(Engine().Counters().rightAll == 1);
}

TEST_F(StudyDialogSkinTest, ABrokenSkinLeavesThePlainLayoutAfterOneMessage)
{
    UseSkin("DesignName = \"broken\"\nfunction OnInit(\n");
    MessageBoxes boxes;
    Open(StudyMode::kTypeEnglish);
    WaitForQuestion();
    ASSERT_FALSE(Ended());

    EXPECT_FALSE(Skin().InUse());
    EXPECT_FALSE(Skin().IsAnimating());
    EXPECT_EQ(Dialog().Surface().size(), Ids::kDesignSize);
    EXPECT_TRUE(Dialog().findChild<QLabel *>(QStringLiteral("instruction"))->isVisible());
    EXPECT_TRUE(Button(Ids::kFirstFunctionButtonId)->isHidden());
    ExpectEveryShownControlPlaced();

    Answer(true);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].startsWith(QStringLiteral("ZEL-Lua|"))) << boxes.shown[0].toStdString();
}

TEST_F(StudyDialogSkinTest, F5LoadsTheMendedSkinOverThePlainLayout)
{
    UseSkin("DesignName = \"broken\"\nfunction OnInit(\n");
    MessageBoxes boxes;
    Open(StudyMode::kTypeEnglish);
    WaitForQuestion();
    ASSERT_FALSE(Skin().InUse());

    WriteSkin(SmallSkin("mended", "00ff00"), QStringLiteral("test.lua"));
    Press(Qt::Key_F5);
    EXPECT_TRUE(Skin().InUse());
    EXPECT_TRUE(Skin().IsAnimating());
    EXPECT_EQ(Dialog().Surface().size(), QSize(600, 500));
    EXPECT_EQ(Control(Ids::kAnswerBoxId)->geometry(), QRect(10, 130, 470, 30));
    EXPECT_TRUE(Dialog().findChild<QLabel *>(QStringLiteral("instruction"))->isHidden());
    EXPECT_SOON(QColor(Pixel(300, 10)) == QColor(0, 0xff, 0));
    EXPECT_EQ(Dialog().windowTitle(), Engine().ViewState().caption) << "the run's caption comes back";

    Answer(true);
    EXPECT_EQ(boxes.shown.size(), 1) << boxes.shown.join(u'\n').toStdString();
}

TEST_F(StudyDialogSkinTest, TheSkinMenuOfF6ListsTheSkinsOfTheFolderAndChangesToTheOneChosen)
{
    UseSkin(SmallSkin("赤", "ff0000"), QStringLiteral("a-red.lua"));
    const QString blue = WriteSkin(SmallSkin("青", "0000ff"), QStringLiteral("b-blue.lua"));
    WriteSkin("-- no design name\n", QStringLiteral("c-none.lua"));
    Open(StudyMode::kTypeEnglish);
    WaitForQuestion();
    EXPECT_SOON(QColor(Pixel(300, 10)) == QColor(0xff, 0, 0));

    QStringList entries;
    QTimer::singleShot(0, [&entries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            entries << action->text();
            if (action->text() == QStringLiteral("&1: 青"))
                chosen = action;
        }
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    Press(Qt::Key_F6);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("ファイル選択... (&C)"), QStringLiteral("&0: 赤"),
                                    QStringLiteral("&1: 青")}));
    EXPECT_EQ(options_[UserOption::Skin7Path].Value(), blue);
    EXPECT_SOON(QColor(Pixel(300, 10)) == QColor(0, 0, 0xff));
}

TEST_F(StudyDialogSkinTest, AnErrorWhilePaintingIsShownOnceAndTheRunGoesOn)
{
    UseSkin(R"(DesignName = "faulty"
DlgWidth_n = 600
DlgHeight_n = 500
function OnInit()
  ZEL.MoveEdit(10, 40, 590, 120, "Question")
  ZEL.MoveEdit(10, 130, 480, 160, "Reply")
  ZEL.MoveButton(490, 130, 590, 160, "ok", "OK", "Normal")
end
function OnUpdate()
  ZEL.DrawLine(1, 2)
end
)");
    MessageBoxes boxes;
    Open(StudyMode::kTypeEnglish);
    WaitForQuestion();
    ASSERT_TRUE(Skin().InUse());
    Answer(true);
    Answer(false);
    EXPECT_SOON(!boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("ScriptError|DrawLine : 引数エラー")});
    EXPECT_FALSE(Ended());
}

TEST_F(StudyDialogSkinTest, EveryPaintRunsOnUpdateOverWhatTheAnimationDrew)
{
    // OnUpdate writes how often it ran into the red of a square, as a clock would write
    // the time; the animation draws a green square beside it, and OnUpdate does not.
    UseSkin(R"(DesignName = "clock"
DlgWidth_n = 600
DlgHeight_n = 500
BackgroundColor = "ffffff"
updates = 0
function OnInit()
  ZEL.MoveEdit(10, 40, 590, 120, "Question")
  ZEL.MoveEdit(10, 130, 480, 160, "Reply")
  ZEL.MoveButton(490, 130, 590, 160, "ok", "OK", "Normal")
end
function OnUpdate()
  updates = updates + 1
  ZEL.FillRect(0, 0, 10, 10, string.format("%02x0000", updates % 256))
end
function OnTimer()
  ZEL.FillRect(20, 0, 30, 10, "00ff00")
end
)");
    Open(StudyMode::kTypeEnglish);
    WaitForQuestion();
    ASSERT_TRUE(Skin().InUse());
    ASSERT_SOON(QColor(Pixel(25, 5)) == QColor(0, 0xff, 0));

    const int before = qRed(Pixel(5, 5));
    Dialog().Surface().repaint();
    const int once = qRed(Pixel(5, 5));
    Dialog().Surface().repaint();
    const int twice = qRed(Pixel(5, 5));
    EXPECT_EQ((once - before + 256) % 256, 1) << "a paint that only uncovers runs OnUpdate";
    EXPECT_EQ((twice - once + 256) % 256, 1);
    EXPECT_EQ(QColor(Pixel(25, 5)), QColor(0, 0xff, 0)) << "OnUpdate draws over the buffer, not over a cleared one";
}

TEST_F(StudyDialogSkinTest, TheAnimationStopsWhenTheWindowCloses)
{
    Open(StudyMode::kTypeEnglish);
    WaitForQuestion();
    ASSERT_TRUE(Skin().IsAnimating());

    // Cancel before the first answer ends the run at once.
    Click(Ids::kCancelId);
    ASSERT_SOON(Ended());
    EXPECT_FALSE(Skin().IsAnimating());
    EXPECT_FALSE(Dialog().isVisible());
}

TEST_F(StudyDialogSkinTest, TheLearnersSkinValuesAndWindowSizeAreKeptPerLearner)
{
    const QString userFile = dir.filePath(QStringLiteral("user.ini"));
    system_[SystemSetting::SkinUserfilePath].Set(userFile);
    system_[SystemSetting::UserName].Set(QStringLiteral("hanako"));
    {
        IniFile ini(userFile);
        ini.Document().SetValue(QStringLiteral("hanako"), QStringLiteral("default.lua_HeaderColor"),
                                QStringLiteral("804000"));
        ini.Document().SetValue(QStringLiteral("hanako"), QStringLiteral("default.lua_dlg_width"),
                                QStringLiteral("700"));
        ini.Document().SetValue(QStringLiteral("hanako"), QStringLiteral("default.lua_dlg_height"),
                                QStringLiteral("500"));
        ASSERT_TRUE(ini.Save());
    }
    Open(StudyMode::kTypeEnglish);
    WaitForQuestion();
    EXPECT_EQ(Dialog().Surface().size(), QSize(700, 500));
    EXPECT_SOON(QColor(Pixel(300, 4)) == QColor(0x80, 0x40, 0x00));

    // The learner widens the window: the surface and the size kept grow with it.
    Dialog().resize(740, 520);
    Click(Ids::kCancelId);
    ASSERT_SOON(Ended());
    const IniFile saved(userFile);
    const auto value = [&saved](const char *key) {
        return saved.Document().Value(QStringLiteral("hanako"), QString::fromLatin1(key)).value_or(QString()).toStdString();
    };
    EXPECT_EQ(value("default.lua_dlg_width"), "740");
    EXPECT_EQ(value("default.lua_HeaderColor"), "804000");
}

// A laptop's screen has room for the whole skin; the smallest one gets it lowered, and the
// learner keeps the skin's own height for the next run on a larger screen.
TEST_F(StudyDialogSkinTest, EachTestScreenShowsTheWholeSkinAndTheSkinsHeightIsKept)
{
    const QString userFile = dir.filePath(QStringLiteral("user.ini"));
    system_[SystemSetting::SkinUserfilePath].Set(userFile);
    system_[SystemSetting::UserName].Set(QStringLiteral("hanako"));
    for (QSize size : {TestScreens::kLaptop, TestScreens::kSmallest}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        QScreen *screen = TestScreens::OfSize(size);
        ASSERT_NE(screen, nullptr);
        Open(StudyMode::kChooseEnglish, {201, 202, 203}, screen);
        WaitForQuestion();
        EXPECT_EQ(Dialog().Surface().width(), 700);
        EXPECT_EQ(Dialog().Surface().height() == 640, size == TestScreens::kLaptop);
        ExpectWholeOnItsScreen();

        Click(Ids::kCancelId);
        ASSERT_SOON(Ended());
        const IniFile saved(userFile);
        EXPECT_EQ(saved.Document().Value(QStringLiteral("hanako"), QStringLiteral("default.lua_dlg_height")),
                  QStringLiteral("640"));
    }
}

TEST_F(StudyDialogSkinTest, TheDictionaryPronunciationIsDrawnAsSymbolPictures)
{
    const QString share = QString::fromLocal8Bit(qgetenv("ZEL_SHARE_DIR"));
    system_[SystemSetting::ZpdImagefilePath].Set(share + QStringLiteral("/data/zpdimage.bmp"));
    options_[UserOption::ShowPronounce].Set(true);
    options_[UserOption::ShowPronounceByImage].Set(true);
    UseSkin(R"(DesignName = "glyphs"
DlgWidth_n = 600
DlgHeight_n = 500
BackgroundColor = "ffffff"
function OnInit()
  ZEL.MoveEdit(10, 40, 590, 120, "Question")
  ZEL.MoveEdit(10, 130, 480, 160, "Reply")
  ZEL.MoveButton(490, 130, 590, 160, "ok", "OK", "Normal")
  ZEL.MoveEdit(10, 200, 590, 230, "AnswerIndicator")
end
function OnUpdate()
  if ZEL.use_default_pronounce then
    ZEL.DrawImage(100, 0, 0, 0, 0, 10, 300, 0, 0)
  end
end
)");
    Open(StudyMode::kTypeEnglish, {201});
    WaitForQuestion();
    const auto inkInGlyphRow = [this] {
        const QImage &buffer = Skin().Canvas().BackBuffer();
        for (int y = 300; y < 320; ++y) {
            for (int x = 10; x < 200; ++x) {
                if (buffer.pixel(x, y) != qRgb(0xff, 0xff, 0xff))
                    return true;
            }
        }
        return false;
    };
    ASSERT_SOON(Skin().Canvas().BackBuffer().size() == Dialog().Surface().size());
    EXPECT_FALSE(inkInGlyphRow());

    // A mistake shows the answer's pronunciation: pictures, and no text.
    Type(QStringLiteral("zzz"));
    ASSERT_SOON(State() == StudyState::Reinput);
    EXPECT_TRUE(Engine().ViewState().pronunciation.isEmpty());
    EXPECT_SOON(inkInGlyphRow());
}

} // namespace
