/*
 * Carries out the study window's tools: Run takes the window's commands and RunMenuCommand the ids
 * the StudyToolsMenu popups return, and both return at once while engine_ yields no run. Dialogs
 * (editor, search, question list, options) open under a SkinLock, and whatever they edited goes
 * back to the engine through TakeEditedQuestion. Dictionary lookups go through DdeLookup or
 * ExampleLookup against the PDIC the services give, or else a registry-based one. Web dictionary
 * searches share one SimpleBrowserLink, whose window placement is read from the options and
 * written back in OnWindowClosing.
 */
#include "study/window/StudyDlgTools.h"

#include "platform/Trace.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "db/sqliteplus/Connection.h"
#include "platform/LoginUserName.h"
#include "study/StudyEngine.h"
#include "db/StudyMode.h"
#include "study/StudyRunParams.h"
#include "study/skin/SkinLock.h"
#include "study/tools/ExampleLookup.h"
#include "study/tools/QuestionCopyText.h"
#include "study/tools/StudyBinderSave.h"
#include "study/window/CStudyDlgControls.h"
#include "study/window/PreviousQuestionLines.h"
#include "study/window/StudyToolsMenu.h"
#include "study/window/StudyWindowServices.h"
#include "tools/CQuestionListDlg.h"
#include "tools/CSearchDlg.h"
#include "tools/CTransEditDlg.h"
#include "tools/DdeLookup.h"
#include "tools/DdePdicRegistry.h"
#include "tools/HelpViewer.h"
#include "tools/QuestionContextMenuPort.h"
#include "tools/SimpleBrowserLink.h"
#include "tools/WebDictList.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTextEdit>

#include <algorithm>

namespace {

namespace O = UserOption;

// Caption of the message boxes ShowMessage opens.
const QString kAppTitle = QStringLiteral("ZEL7");

// The question list and the search of a program that gave no voice and no dictionaries.
class NoQuestionTools : public QuestionContextMenuPort
{
public:
    // Stands in when the services give no questionTools: speech is reported unavailable and the
    // sound and web dictionary calls do nothing.
    bool SpeechAvailable() const override { return false; }
    void AutoSpeak(const QString &) override {}
    void StopAllSounds() override {}
    const WebDictList &WebDicts() const override { return dicts_; }
    void OpenWebDict(const QString &, int) override {}

private:
    // A default-built list, so QuestionTools().WebDicts() has a list to read even without the
    // program's tools.
    WebDictList dicts_;
};

} // namespace

// Both fallbacks are built up front, so QuestionTools and Pdic can hand out references without
// checking for null later; the browser link is given the ZelBrowser path in the application's
// folder.
StudyDlgTools::StudyDlgTools(QDialog *window, const StudyWindowServices &services, const StudyRunParams &params,
                             CStudyDlgControls &controls, std::function<StudyEngine *()> engine)
    : window_(window)
    , services_(services)
    , params_(params)
    , controls_(controls)
    , engine_(std::move(engine))
    , noQuestionTools_(std::make_unique<NoQuestionTools>())
    , registeredPdic_(std::make_unique<DdePdicRegistry>())
    , browser_(std::make_unique<SimpleBrowserLink>(QCoreApplication::applicationDirPath() + QStringLiteral("/ZelBrowser")))
{
    // The prompt's own context menu is replaced by the copy menu; QTextEdit reports the point in
    // viewport coordinates, hence the mapping through viewport() to screen coordinates.
    QTextEdit *question = controls_.prompt;
    question->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(question, &QWidget::customContextMenuRequested, this,
            [this, question](const QPoint &pos) { ShowCopyMenu(question->viewport()->mapToGlobal(pos)); });
}

StudyDlgTools::~StudyDlgTools() = default;

// ---- Commands ----

void StudyDlgTools::Run(StudyCommand command, bool fromButton)
{
    // Without a run no command does anything, which lets the handlers below call engine_()
    // unchecked.
    if (!engine_())
        return;
    switch (command) {
    case StudyCommand::Help:
        OpenHelp();
        break;
    case StudyCommand::ContextMenu:
        ShowContextMenu(fromButton);
        break;
    case StudyCommand::PreviousQuestionMenu:
        ShowPreviousQuestionMenu(fromButton);
        break;
    case StudyCommand::SearchDialog:
        OpenSearch();
        break;
    case StudyCommand::FirstWebDictionary:
        // Uses the first answer at once, even before it is shown; only OpenSearch waits for the
        // answer.
        DoWebDicSearch(0, CurrentFirstAnswer());
        break;
    case StudyCommand::WebDictionaryMenu:
        ShowWebDictMenu(fromButton);
        break;
    case StudyCommand::QuestionList:
        OpenQuestionList();
        break;
    case StudyCommand::DictionaryLookup:
        PdicSearch(true);
        break;
    case StudyCommand::ShowExamples:
        ShowExamples(true);
        break;
    case StudyCommand::SpeakExamples:
        SpeakExamples();
        break;
    case StudyCommand::OptionsDialog:
        OpenOptions();
        break;
    default:
        break;
    }
}

void StudyDlgTools::OpenHelp()
{
    HelpViewer::Open(QStringLiteral("study.html"));
}

void StudyDlgTools::RunMenuCommand(int command)
{
    // Ids not listed below fall to the default and do nothing.
    StudyEngine *engine = engine_();
    if (!engine)
        return;
    switch (command) {
    case StudyToolsMenu::kEditCurrent:
        EditQuestion(true);
        break;
    case StudyToolsMenu::kEditPrevious:
        EditQuestion(false);
        break;
    case StudyToolsMenu::kTrashCurrent:
        engine->MarkCurrentForTrash();
        break;
    case StudyToolsMenu::kTrashPrevious:
        engine->MarkPreviousForTrash();
        break;
    case StudyToolsMenu::kSaveToBinder:
        SavePreviousToBinder();
        break;
    case StudyToolsMenu::kCopyQuestion:
        CopyQuestion();
        break;
    default:
        break;
    }
}

QPoint StudyDlgTools::MenuPoint(bool atCursor) const
{
    // A command from a button opens its menu at the mouse; otherwise at the window's top-left
    // corner, e.g. a window at (200, 150) on screen gives the point (200, 150).
    return atCursor ? QCursor::pos() : window_->mapToGlobal(QPoint(0, 0));
}

void StudyDlgTools::ShowContextMenu(bool atCursor)
{
    // PreviousQid -1 means no previous question; the menu is told which.
    const bool hasPrevious = engine_()->PreviousQid() != -1;
    RunMenuCommand(StudyToolsMenu::ExecContextMenu(window_, MenuPoint(atCursor), hasPrevious));
}

void StudyDlgTools::ShowPreviousQuestionMenu(bool atCursor)
{
    const zdb3::Question *previous = engine_()->PreviousQuestion();
    // With no previous question no menu opens at all.
    if (!previous)
        return;
    RunMenuCommand(
        StudyToolsMenu::ExecPreviousQuestionMenu(window_, MenuPoint(atCursor), PreviousQuestionLines(*previous)));
}

void StudyDlgTools::ShowWebDictMenu(bool atCursor)
{
    const int command = StudyToolsMenu::ExecWebDictMenu(window_, MenuPoint(atCursor), QuestionTools().WebDicts());
    // Ids below kFirstWebDict are no site; the rest are offsets, e.g. kFirstWebDict + 2 searches
    // site 2.
    if (command < StudyToolsMenu::kFirstWebDict)
        return;
    const int index = command - StudyToolsMenu::kFirstWebDict;
    TracePrintf("site : %d\n", index);
    DoWebDicSearch(index, CurrentFirstAnswer());
}

void StudyDlgTools::ShowCopyMenu(const QPoint &pos)
{
    // The copy menu needs both a run and a current question.
    if (engine_() && engine_()->CurrentQuestion())
        RunMenuCommand(StudyToolsMenu::ExecCopyMenu(window_, pos));
}

// ---- Editing, the binder, the list and the search ----

void StudyDlgTools::EditQuestion(bool current)
{
    StudyEngine *engine = engine_();
    const int qid = current ? engine->CurrentQid() : engine->PreviousQid();
    // -1: there is no such question to edit.
    if (qid == -1)
        return;
    // The lock lives until return, over the editor and the engine's update.
    SkinLock lock;
    // The editor reads the question afresh and saves it on connections of its own, so that
    // the window keeps painting while another program holds the database.
    zdb3::Question question(sqliteplus::NewStatement(services_.connection), qid);
    // The time in the editor is no answering time.
    engine->PauseAnswerClock();
    // The clock resumes before the outcome is read, so a cancelled or failed edit resumes it too.
    const CTransEditDlg::EditOutcome outcome = CTransEditDlg::EditAndSave(question, VoiceFolder(), window_);
    engine->ResumeAnswerClock();
    switch (outcome) {
    case CTransEditDlg::EditOutcome::Cancelled:
        return;
    case CTransEditDlg::EditOutcome::SaveFailed:
        Status(QStringLiteral("データベースの書き込みに失敗しました。"));
        return;
    case CTransEditDlg::EditOutcome::Saved:
        break;
    }
    Status(QStringLiteral("データの変更を完了しました。"));
    // The run takes the saved copy, after the status line reports the change.
    engine->TakeEditedQuestion(question);
}

void StudyDlgTools::OpenOptions()
{
    // Without an options callback from the program there is no options dialog.
    if (!services_.openOptions)
        return;
    SkinLock lock;
    // The run keeps the options it started with; the learner is told so.
    if (services_.openOptions(window_))
        Status(QStringLiteral("一部のオプションは次回学習開始時に反映されます"));
}

void StudyDlgTools::SavePreviousToBinder()
{
    // Only the previous question goes to the binder; with none there is nothing to save.
    const int qid = engine_()->PreviousQid();
    if (qid == -1)
        return;
    const QString status = StudyBinderSave(services_.connection.FilePath(), LoginUserName(), window_).Save(qid);
    // An empty status means the save had nothing to report.
    if (!status.isEmpty())
        Status(status);
}

QString StudyDlgTools::CurrentFirstAnswer() const
{
    // An empty text when there is no current question; DoWebDicSearch then opens nothing.
    const zdb3::Question *question = engine_()->CurrentQuestion();
    return question ? question->GetAnswer(0) : QString();
}

QString StudyDlgTools::AnsweredFirstAnswer() const
{
    const StudyEngine *engine = engine_();
    // Answered means the state has reached WaitDisplayAnswer or later, or, in card modes, the
    // judge buttons are on; before that the search opens with no text, so the answer is not shown
    // early.
    const bool answered = engine->State() >= StudyState::WaitDisplayAnswer
        || (StudyMode::IsCard(engine->Mode()) && engine->ViewState().cardJudgeButtonsEnabled);
    return answered ? CurrentFirstAnswer() : QString();
}

void StudyDlgTools::OpenSearch()
{
    // Read before the lock and the dialog, from the run as it stands.
    const QString text = AnsweredFirstAnswer();
    SkinLock lock;
    CSearchDlg dialog(sqliteplus::NewStatement(services_.connection), QuestionTools(), VoiceFolder(), window_);
    if (!text.isEmpty())
        dialog.SetSearchText(text);
    dialog.exec();
    ShowEditedAgain(dialog.EditedQuestions());
}

void StudyDlgTools::OpenQuestionList()
{
    CUserOptions &options = services_.options;
    SkinLock lock;
    // The list shows the run's own questions under the run's title.
    CQuestionListDlg dialog(sqliteplus::NewStatement(services_.connection), engine_()->RunQids(), params_.title,
                            QuestionTools(), VoiceFolder(), window_);
    // The preview size and period come from the options and are written back after the dialog
    // closes, whether or not the learner changed them.
    dialog.SetSettings({options[O::PreviewWidth].Value(), options[O::PreviewHeight].Value(),
                        options[O::PreviewDlgPeriodSize].Value()});
    dialog.exec();
    const CQuestionListDlgSettings &kept = dialog.Settings();
    options[O::PreviewWidth].Set(kept.width);
    options[O::PreviewHeight].Set(kept.height);
    options[O::PreviewDlgPeriodSize].Set(kept.periodSize);
    ShowEditedAgain(dialog.EditedQuestions());
}

void StudyDlgTools::ShowEditedAgain(const std::map<int, zdb3::Question> &edited)
{
    StudyEngine *engine = engine_();
    // Each question edited in the dialog replaces the run's copy of it.
    for (const auto &question : edited)
        engine->TakeEditedQuestion(question.second);
}

// ---- Dictionaries ----

void StudyDlgTools::RunAutoLookups()
{
    const CUserOptions &options = services_.options;
    // Each automatic lookup has its own option, and each runs silently, with showMessages false.
    if (options[O::UseAutoExtractEijiroExamples].Value())
        ShowExamples(false);
    if (options[O::UseAutoPdicSearch].Value())
        PdicSearch(false);
    if (options[O::UseAutoZelconSearch].Value())
        ConcordancerSearch(false);
    // At the time of the answer; the run itself looks up at the time of the question.
    if (options[O::UseAutoWebdicSearch].Value() && options[O::AutoWebdicSearchTiming].Value() == 1)
        DoWebDicSearch(0, CurrentFirstAnswer());
}

void StudyDlgTools::DoWebDicSearch(int index, const QString &word)
{
    // The address is built before the check; an empty word or an empty address leaves the browser
    // untouched.
    const QString address = QuestionTools().WebDicts().BuildWebDictUrl(word, index);
    if (word.isEmpty() || address.isEmpty())
        return;
    // An open browser is reused; only a closed one is opened anew.
    if (browser_->IsOpen()) {
        Trace("DoSearch with current SimpleBrowser\n");
        browser_->Go(address);
    } else {
        Trace("DoSearch with new SimpleBrowser\n");
        BrowserWindowRect place;
        // A browser opened earlier keeps its last place; otherwise the options give it, e.g. X 100
        // and W 640 make left 100 and right 740.
        if (browser_->HasRect()) {
            place = browser_->CurrentRect();
        } else {
            const CUserOptions &options = services_.options;
            place.left = options[O::SimpleBrowserWindowX].Value();
            place.top = options[O::SimpleBrowserWindowY].Value();
            place.right = place.left + options[O::SimpleBrowserWindowW].Value();
            place.bottom = place.top + options[O::SimpleBrowserWindowH].Value();
        }
        browser_->Open(place, address);
    }
}

void StudyDlgTools::OnWindowClosing()
{
    // A browser that never opened has no place to keep.
    if (!browser_->HasRect())
        return;
    browser_->Close();
    CUserOptions &options = services_.options;
    const BrowserWindowRect &place = browser_->CurrentRect();
    // An off-screen left or top is kept as 0, e.g. left -8 is kept as 0 while the width stays
    // right minus left.
    options[O::SimpleBrowserWindowX].Set(std::max(place.left, 0));
    options[O::SimpleBrowserWindowY].Set(std::max(place.top, 0));
    options[O::SimpleBrowserWindowW].Set(place.right - place.left);
    options[O::SimpleBrowserWindowH].Set(place.bottom - place.top);
}

SimpleBrowserLink &StudyDlgTools::Browser() const
{
    return *browser_;
}

void StudyDlgTools::PdicSearch(bool showMessages)
{
    // Failures go to ShowMessage only when showMessages is set; the automatic lookups pass false.
    DdeLookup lookup(Pdic(), [this](const QString &text) { ShowMessage(text); }, services_.startPdic);
    lookup.PdicSearch(CurrentFirstAnswer(), showMessages);
}

void StudyDlgTools::ConcordancerSearch(bool showMessages)
{
    DdeLookup lookup(Pdic(), [this](const QString &text) { ShowMessage(text); }, services_.startPdic);
    lookup.ConcordancerSearch(CurrentFirstAnswer(), showMessages);
}

void StudyDlgTools::ShowExamples(bool showMessages)
{
    StudyEngine *engine = engine_();
    const zdb3::Question *question = engine->CurrentQuestion();
    // With no current question there is nothing to look up.
    if (!question)
        return;
    ExampleLookup lookup(Pdic(), services_.startPdic);
    std::vector<ExampleSentence> examples;
    if (!lookup.Lookup(question->GetAnswer(0), examples)) {
        // Automatic lookups fail silently; the command shows why.
        if (showMessages)
            ShowMessage(lookup.LastError());
        return;
    }
    // The examples, with the question's hints, are shown in the description area.
    engine->ShowInDescription(ExampleSentences::Markup(examples, question->GetHintList()));
}

void StudyDlgTools::SpeakExamples()
{
    Trace("extractexamples\n");
    ExampleLookup lookup(Pdic(), services_.startPdic);
    std::vector<ExampleSentence> examples;
    // Unlike ShowExamples, a failure here is always shown.
    if (!lookup.Lookup(CurrentFirstAnswer(), examples)) {
        ShowMessage(lookup.LastError());
        return;
    }
    Trace("speak\n");
    // The examples belong to no question: no question's own sound file stands for them.
    services_.sound.Speak(nullptr, ExampleSentences::SpokenText(examples), true);
}

void StudyDlgTools::CopyQuestion()
{
    if (const zdb3::Question *question = engine_()->CurrentQuestion())
        QGuiApplication::clipboard()->setText(QuestionCopyText(*question));
}

// ---- What the program gave ----

QuestionContextMenuPort &StudyDlgTools::QuestionTools() const
{
    return services_.questionTools ? *services_.questionTools : *noQuestionTools_;
}

const DdePdicInstallation &StudyDlgTools::Pdic() const
{
    // The PDIC the program gave, else the one found in the registry.
    return services_.pdic ? *services_.pdic : *registeredPdic_;
}

QString StudyDlgTools::VoiceFolder() const
{
    return services_.system[SystemSetting::WavVoiceFolder].Value();
}

void StudyDlgTools::ShowMessage(const QString &text) const
{
    // The text is trimmed of surrounding whitespace before it shows.
    QMessageBox::information(window_, kAppTitle, text.trimmed());
}

void StudyDlgTools::Status(const QString &text) const
{
    // Needs a run; callers reach it only with one.
    engine_()->ShowStatus(text);
}
