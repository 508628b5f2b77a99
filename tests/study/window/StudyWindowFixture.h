#pragma once

#include "settings/CBoolSettingItem.h"
#include "tests/support/TestSql.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "db/PointInfoFile.h"
#include "db/zdb3/DailyLog.h"
#include "settings/CIniFileStore.h"
#include "platform/ControlIds.h"
#include "tests/support/MemoryCredentialStore.h"
#include "platform/RandomSource.h"
#include "platform/RunMessagePort.h"
#include "db/StudyMode.h"
#include "study/RunSaveWorker.h"
#include "study/StudyRunEndPort.h"
#include "study/StudyRunParams.h"
#include "study/StudySoundPort.h"
#include "study/window/CStudyDlg.h"
#include "study/window/StudyResultPort.h"
#include "study/window/StudyWindowServices.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/TestScreens.h"
#include "tools/PronounceDictionary.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// Speech and sounds of a run, remembered instead of played.
class RecordingSound : public StudySoundPort
{
public:
    StudySpeakSource Speak(const zdb3::Question *, const QString &text, bool) override
    {
        spoken << text;
        return StudySpeakSource::Speech5;
    }
    void PlaySoundFile(const QString &path) override { played << path; }
    void StopAll() override { ++stops; }

    QStringList spoken;
    QStringList played;
    int stops = 0;
};

class ShownMessages : public RunMessageSink
{
public:
    void ShowError(const QString &text) override { shown << text; }
    QStringList shown;
};

class ShownNotices : public RunNoticeSink
{
public:
    void ShowInformation(const QString &text) override { shown << text; }
    QStringList shown;
};

// Stands for the result dialog: keeps what it was given.
class RecordedResult : public StudyResultPort
{
public:
    bool ShowResult(QWidget *studyWindow, int mode, const StudyRunSummary &summary) override
    {
        ++shown;
        this->mode = mode;
        counters = summary.counters;
        points = summary.points;
        keystrokes = summary.keystrokes;
        answerMsec = summary.totalAnswerMsec;
        questions = int(summary.log.questions.size());
        overStudyWindow = studyWindow && studyWindow->isVisible();
        return addToSmartList;
    }

    // What the learner answers to adding the run to the smart-learning list.
    bool addToSmartList = false;
    int shown = 0;
    int mode = -1;
    ScoreCounters counters;
    int points = -1;
    int keystrokes = -1;
    qint64 answerMsec = -1;
    int questions = -1;
    bool overStudyWindow = false;
};

// A database with one learner and the set "果物" of five questions, the options of a new
// learner made quick (no time limits, no flash, no wait for a key) and the study window
// over them, driven as a learner drives it: typing, clicking and pressing keys.
//
//   folder 1 "英語" / set 2 "果物": 201 りんご apple, 202 みかん orange, 203 ぶどう grape
//   (with a hint and a description), 204 もも peach, 205 なし pear; learner 1 "hanako".
class StudyWindowTest : public ModelDatabase
{
protected:
    static constexpr int kUid = 1;
    static constexpr int kSid = 2;
    static constexpr int kDid = 1;
    static constexpr int kLid = 1;

    void SetUp() override
    {
        ModelDatabase::SetUp();
        AddElement(1, 0, QStringLiteral("英語"), 0);
        AddElement(kSid, 2, QStringLiteral("果物"), 1);
        AddLearner(QStringLiteral("hanako"), 1);
        AddQuestion(201, QStringLiteral("りんご"), QStringLiteral("apple"));
        AddQuestion(202, QStringLiteral("みかん"), QStringLiteral("orange"));
        AddQuestion(203, QStringLiteral("ぶどう"), QStringLiteral("grape"), QStringLiteral("g で始まる"),
                    QStringLiteral("<b>房</b>に<font color=\"red\">実る</font>"));
        AddQuestion(204, QStringLiteral("もも"), QStringLiteral("peach"));
        AddQuestion(205, QStringLiteral("なし"), QStringLiteral("pear"));

        const QString share = QString::fromLocal8Bit(qgetenv("ZEL_SHARE_DIR"));
        system_[SystemSetting::InstallPath].Set(share);
        system_[SystemSetting::UserName].Set(QStringLiteral("hanako"));
        system_[SystemSetting::DatabasePath].Set(dir.filePath(QStringLiteral("model.zeldb7")));
        system_[SystemSetting::Cmu2ipaFilePath].Set(share + QStringLiteral("/data/ipamap.txt"));
        ASSERT_TRUE(options_.LoadQuiet());
        for (auto limit : {UserOption::UseReplyStartLimitJe, UserOption::UseReplyLimitEj, UserOption::UseShowLimitEj4,
                           UserOption::UseReplyLimitEj4, UserOption::UseShowLimitJe4, UserOption::UseReplyLimitJe4})
            options_[limit].Set(false);
        options_[UserOption::NoMistakeFlash].Set(true);
        options_[UserOption::StopAfterAnswer].Set(false);
        options_[UserOption::CorrectWaitMsec].Set(10);
        dictionary_.Open(share + QStringLiteral("/data/pronounce.zpddic"),
                         share + QStringLiteral("/data/pronounce.zpdidx"));
    }

    void TearDown() override
    {
        dialog_.reset();
        runSaver_.reset();
        ModelDatabase::TearDown();
    }

    using ModelDatabase::AddQuestion;
    void AddQuestion(int qid, const QString &question, const QString &answer, const QString &hint = QString(),
                     const QString &description = QString())
    {
        zdb3::QuestionRow row = modelrows::Question(qid, question, answer);
        row.hint = hint;
        row.description = description;
        AddQuestion(row, kSid);
    }

    StudyWindowServices Services(int mode)
    {
        StudyWindowServices services{connection,
                                     system_,
                                     options_,
                                     StudyContext{kSid, kUid, mode},
                                     &dictionary_,
                                     sound_,
                                     nullptr,
                                     messages_,
                                     RunSaver(),
                                     *resultPort_,
                                     RandomSource::Default(),
                                     {}};
        services.startDelayMsec = 0;
        return services;
    }

    // The program's run-save worker, made at its first use with the patience then set.
    RunSaveWorker &RunSaver()
    {
        if (!runSaver_) {
            RunSaveWorker::Setup setup{dir.filePath(QStringLiteral("pendingruns")), messages_, points_,
                                       dir.filePath(QStringLiteral("irank.dat")), RandomSource::Default(),
                                       patienceMsec_};
            setup.notices = &notices_;
            runSaver_ = std::make_unique<RunSaveWorker>(std::move(setup));
        }
        return *runSaver_;
    }

    // Opens the study window on the questions, shown as the run starter shows it, on the
    // screen given (TestScreens.h) or the platform's own.
    CStudyDlg &Open(int mode, std::vector<int> qids = {201, 202, 203}, QScreen *screen = nullptr)
    {
        params_.emplace(kDid, kLid);
        params_->mode = mode;
        params_->qids = std::move(qids);
        params_->title = QStringLiteral("果物");
        services_.emplace(Services(mode));
        dialog_ = std::make_unique<CStudyDlg>(*params_, *services_);
        if (screen)
            TestScreens::PutOn(*dialog_, *screen);
        if (dialog_->OnInitDialog())
            dialog_->show();
        return *dialog_;
    }

    CStudyDlg &Dialog() { return *dialog_; }
    StudyEngine &Engine() { return *dialog_->Engine(); }
    StudyState State() { return Engine().State(); }
    bool Ended() { return dialog_->RunEnd().has_value(); }
    int Judged() { return Engine().Counters().rightAll + Engine().Counters().wrongAll; }

    template <class T = QWidget>
    T *Control(int id)
    {
        return ControlIds::FindAs<T>(dialog_.get(), id);
    }
    QString TextOf(int id) { return Control<QTextEdit>(id)->toPlainText(); }
    QString Label(const char *name) { return dialog_->findChild<QLabel *>(QString::fromLatin1(name))->text(); }

    // Waits for the end of the run, which comes once its records have been written on
    // their worker.
    void WaitForEnd() { QTRY_VERIFY_WITH_TIMEOUT(Ended(), 5000); }

    // Waits for the run to ask its next question (or to end).
    void WaitForQuestion()
    {
        QTRY_VERIFY_WITH_TIMEOUT(Ended() || State() == StudyState::Reply, 5000);
    }

    // Types text into the answer box as a learner does: key by key for ASCII, through
    // the input method for Japanese. ENTER then accepts it.
    void Type(const QString &text)
    {
        QLineEdit *box = Control<QLineEdit>(CStudyDlgControls::kAnswerBoxId);
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(box, text);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(box, &commit);
        }
        QTest::keyClick(box, Qt::Key_Return);
    }

    // A key as the learner presses it: it goes to the control that has the focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == dialog_.get() ? focus : dialog_.get(), key, modifiers);
    }

    QPushButton *Button(int id) { return Control<QPushButton>(id); }
    void Click(int id) { QTest::mouseClick(Button(id), Qt::LeftButton); }

    // Answers the question shown right or wrong in the way of its mode, gives the right
    // answer again after a mistake, and waits for the next question.
    void Answer(bool right)
    {
        const int mode = Engine().Mode();
        const int judged = Judged();
        if (StudyMode::IsFourChoice(mode)) {
            const int rightPosition = Engine().Choices().rightPosition;
            // The keys "1".."4" choose as the buttons do.
            const int position = right ? rightPosition : (rightPosition + 1) % 4;
            Press(Qt::Key(Qt::Key_1 + position));
        } else if (mode == StudyMode::kCard) {
            Click(right ? CStudyDlgControls::kCardOkId : CStudyDlgControls::kCardNgId);
        } else {
            Type(right ? Engine().Answers().GetText(0) : QStringLiteral("zzz"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(Judged() > judged, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(Ended() || State() == StudyState::Reply || State() == StudyState::Reinput
                                     || State() == StudyState::WaitNextTrigger,
                                 5000);
        if (!Ended() && State() == StudyState::Reinput)
            GiveRightAnswerAgain(mode);
        if (!Ended() && State() == StudyState::WaitNextTrigger)
            Press(Qt::Key_Space);
        WaitForQuestion();
    }

    void GiveRightAnswerAgain(int mode)
    {
        if (StudyMode::IsFourChoice(mode)) {
            Click(CStudyDlgControls::kFirstChoiceButtonId + Engine().Choices().rightPosition);
        } else {
            while (State() == StudyState::Reinput) {
                // What the learner reads in the answer control is what is to be typed.
                const QString shown = TextOf(CStudyDlgControls::kAnswerTextId);
                EXPECT_FALSE(shown.isEmpty());
                Type(shown);
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(State() != StudyState::WaitDisplayAnswer, 5000);
    }

    // Answers the box that the next modal message box asks with the button.
    void AnswerNextMessageBox(QMessageBox::StandardButton answer)
    {
        QTimer::singleShot(0, [answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->button(answer)->click();
        });
    }

    CIniFileStore systemStore_{dir.filePath(QStringLiteral("system.ini")), QStringLiteral("system")};
    CSystemSettings system_{&systemStore_};
    CIniFileStore optionStore_{dir.filePath(QStringLiteral("user01.ini")), QStringLiteral("ZEL")};
    CUserOptions options_{&optionStore_, system_};
    PronounceDictionary dictionary_;
    RecordingSound sound_;
    ShownMessages messages_;
    MemoryCredentialStore credentials_;
    PointInfoFile points_{credentials_};
    RecordedResult result_;
    StudyResultPort *resultPort_ = &result_;
    int patienceMsec_ = kWritePatienceMsec;
    ShownNotices notices_;
    std::unique_ptr<RunSaveWorker> runSaver_;

    std::optional<StudyRunParams> params_;
    std::optional<StudyWindowServices> services_;
    std::unique_ptr<CStudyDlg> dialog_;
};
