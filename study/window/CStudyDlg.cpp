/*
 * The study run's dialog. It wraps a design-sized surface in a scroll area, connects the controls
 * to the StudyEngine and filters the application's key presses so the run sees them first. exec
 * runs OnInitDialog once, which opens the run's own database connection, applies the window
 * options, places the controls and skin, and then starts the engine. The engine drives the window
 * back through Refresh, SetFocus, AskReviewOnCancel and the tool calls, and Close stores the
 * window's place and ends the dialog. After the end, ended_ blocks every call into the engine.
 */
#include "study/window/CStudyDlg.h"

#include "platform/Trace.h"
#include "platform/WindowOpacity.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "db/sqliteplus/SqliteException.h"
#include "platform/CSoundPlayer.h"
#include "platform/PlatformResources.h"
#include "platform/RichEditText.h"
#include "platform/ScreenRoom.h"
#include "study/StudyDatabaseQuestionPort.h"
#include "db/StudyMode.h"
#include "markup/MarkupRichEdit.h"
#include "study/window/StudyDlgTools.h"
#include "study/window/StudyDlgSkin.h"
#include "study/window/StudyOptionsFromUserOptions.h"
#include "study/window/StudyWindowRunEnd.h"
#include "study/window/StudyWindowTimers.h"
#include "tools/PronounceDictionary.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace O = UserOption;

// Used as the caption of the warning shown when the database will not open.
const QString kAppTitle = QStringLiteral("ZEL7");
// The window's colour while a mistake makes it flash.
const QColor kFlashColor(0xff, 0x9c, 0x9c);

// A colour of the options, stored as the Windows colour value 0x00BBGGRR.
QColor FromColorRef(int value)
{
    // The low byte is red, the next green, the third blue. For example, 0x00FF8000 gives red 0x00,
    // green 0x80 and blue 0xFF.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

void SetShown(QWidget *widget, bool shown)
{
    // isHidden() equals shown only when the widget's state differs from the one asked for. For
    // example, a hidden widget asked to show gets setVisible(true), and one already shown is left
    // alone.
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

void SetEnabled(QWidget *widget, bool enabled)
{
    if (widget->isEnabled() != enabled)
        widget->setEnabled(enabled);
}

void SetLabel(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// Renders a text into a control only when it changed: the run publishes its state every
// few milliseconds while a time limit runs.
void SetPanel(QTextEdit *panel, QString &shown, const QString &text, bool markup)
{
    // shown holds the last text rendered into this control, so an unchanged state costs only a
    // string comparison.
    if (shown == text)
        return;
    shown = text;
    // With markup the text is parsed into styled runs; without it the text is set as it stands.
    if (markup)
        ApplyMarkupToRichEdit(MarkupToStyledRuns(text), panel);
    else
        SetRichEditTextW(panel, text);
}

} // namespace

// surface_ is parented to scroller_, and controls_ are built on surface_, so these members are set
// up in that order.
CStudyDlg::CStudyDlg(StudyRunParams &params, const StudyWindowServices &services, QWidget *parent)
    : QDialog(parent)
    , params_(params)
    , services_(services)
    , options_(StudyOptionsFromUserOptions(services.options))
    , scroller_(new QScrollArea(this))
    , surface_(new QWidget(scroller_))
    , controls_(surface_)
    , timers_(new StudyWindowTimers([this](int id) { OnTimer(id); }, this))
{
    // The start delay comes from the services and replaces whatever the user options gave.
    options_.startDelayMsec = services.startDelayMsec;
    EnsurePlatformResources();
    setWindowIcon(QIcon(QStringLiteral(":/platform/app-icon-235.png")));
    setWindowTitle(params_.title + QStringLiteral(" - Zelvo"));
    setMinimumSize(200, 150);
    // These bounds are also the limits that ResizeSurface clamps to.
    setMaximumSize(1280, 1024);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller_);
    scroller_->setFrameShape(QFrame::NoFrame);
    // The keys are the run's: the arrows never scroll the window away from the answer.
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(surface_);
    // The surface starts at the design size before any control is placed on it.
    ResizeSurface(CStudyDlgControls::kDesignSize);
    ConnectControls();
    // The tools get the engine only while the run has not ended; after that they get nullptr.
    tools_ = std::make_unique<StudyDlgTools>(this, services_, params_, controls_,
                                             [this] { return ended_ ? nullptr : engine_.get(); });
    // Keys reach the run before the control that has the focus, whichever it is.
    qApp->installEventFilter(this);
    // Callbacks for the skin: read the engine, reload the pronunciation symbols, refresh from the
    // engine's view state, speak the answer, and resize the surface.
    skin_ = std::make_unique<StudyDlgSkin>(
        *surface_, controls_, services_, params_.mode,
        StudyDlgSkin::Window{[this] { return static_cast<const StudyEngine *>(engine_.get()); },
                             [this] { symbols_.Load(services_.system[SystemSetting::Cmu2ipaFilePath].Value()); },
                             [this] {
                                 // The skin may ask for a refresh before the engine exists, so the
                                 // engine is checked first.
                                 if (engine_)
                                     Refresh(engine_->ViewState());
                             },
                             [this] {
                                 if (engine_ && !ended_)
                                     engine_->RunCommand(StudyCommand::SpeakAnswer, false);
                             },
                             [this](QSize size, int leastHeight) { ResizeSurface(size, leastHeight); }});
}

CStudyDlg::~CStudyDlg() = default;

// ---- The run's start and end ----

bool CStudyDlg::OnInitDialog()
{
    // A second call does no setup again and only reports whether the run is still going.
    if (initialised_)
        return !ended_;
    initialised_ = true;
    // Any sound that is still playing is stopped before the run begins.
    if (services_.soundPlayer)
        services_.soundPlayer->Stop();
    // On failure OpenRunConnection has already set ended_ and the Rejected result.
    if (!OpenRunConnection())
        return false;
    symbols_.Load(services_.system[SystemSetting::Cmu2ipaFilePath].Value());
    ApplyWindowOptions();
    // Controls are placed before the skin loads, the window is placed once its size is known, and
    // the engine starts last so that its first refresh finds everything ready.
    controls_.Place(params_.mode, surface_->size());
    skin_->Load();
    PlaceWindow();
    StartEngine();
    // The engine may end the run while it starts, so ended_ is read again afterwards.
    return !ended_;
}

int CStudyDlg::exec()
{
    // The result is the one set when the run ended during setup, either by OpenRunConnection or by
    // Close.
    if (!OnInitDialog())
        return result();
    return QDialog::exec();
}

bool CStudyDlg::OpenRunConnection()
{
    const QString path = services_.system[SystemSetting::DatabasePath].Value();
    try {
        // Only SqliteException is caught here; any other exception passes on to the caller.
        connection_.Open(path);
        return true;
    } catch (const sqliteplus::SqliteException &e) {
        TraceErrorPrintf("%s : %s\n", e.what(), qPrintable(e.Message()));
    }
    QMessageBox::warning(this, kAppTitle, QStringLiteral("データベースファイルを開けませんでした..."));
    ended_ = true;
    setResult(QDialog::Rejected);
    return false;
}

void CStudyDlg::ApplyWindowOptions()
{
    CUserOptions &options = services_.options;
    // A window left off the screen comes back at its edge.
    for (auto id : {O::ReplyWindowX, O::ReplyWindowY}) {
        // A negative coordinate is set to 0 before PlaceWindow can use it.
        if (options[id].Value() < 0)
            options[id].Set(0);
    }
    SetWindowOpacity(this, options[O::Opacity].Value(), true);
    if (options[O::AlwaysOnTop].Value())
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!options[O::UseOsDefaultBackgroundColor].Value()) {
        QPalette background = palette();
        background.setColor(QPalette::Window, FromColorRef(options[O::BackgroundColor].Value()));
        setPalette(background);
        // Without auto-fill the palette's Window colour would not be painted.
        setAutoFillBackground(true);
    }
    // The agent is prepared only when its option is on and the services provide the callback.
    if (options[O::UseAgentVoice].Value() && services_.prepareAgent)
        services_.prepareAgent(options[O::AgentLanguageId].Value(), options[O::AgentPitch].Value());
}

void CStudyDlg::PlaceWindow()
{
    const CUserOptions &options = services_.options;
    if (options[O::KeepLastReplyWindowPos].Value()) {
        // The stored place is used as it is, with no check against the screen.
        move(options[O::ReplyWindowX].Value(), options[O::ReplyWindowY].Value());
        return;
    }
    const QScreen *desktop = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!desktop)
        return;
    // Centred with the window manager's frame around it, so that a window as high as the
    // screen's room keeps its bottom on the screen; never with the title bar above the free
    // area, where it could not be taken to move the window.
    const QRect free = desktop->availableGeometry();
    const QSize room = ScreenRoom(*this);
    // For example, with the free area at (0,0), a room of 1920×1040 and a window of 800×600, the
    // window goes to (560,220). A window taller than the room gets a negative y, which the clamp
    // below moves to free.top().
    const QPoint centred = free.topLeft() + QPoint((room.width() - width()) / 2, (room.height() - height()) / 2);
    move(std::max(centred.x(), free.left()), std::max(centred.y(), free.top()));
}

void CStudyDlg::ResizeSurface(QSize size, int leastHeight)
{
    // The asked size is clamped to between 200×150 and 1280×1024.
    size = size.expandedTo(minimumSize()).boundedTo(maximumSize());
    // The size kept here is the one asked for before the screen limits it, and it is what Close
    // hands to the skin.
    askedSurfaceSize_ = size;
    const QSize room = ScreenRoom(*this);
    // For example, an asked height of 900 with a room of 700 and leastHeight 500 gives max(500,
    // 700, 150) = 700. With leastHeight 0 the surface keeps 900 and is scrolled.
    if (leastHeight > 0 && size.height() > room.height())
        size.setHeight(std::max({leastHeight, room.height(), minimumHeight()}));
    surface_->setMinimumSize(size);
    surface_->resize(size);
    QSize window = size;
    // A scroll bar takes room beside the surface it scrolls.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A surface taller than the room gets a vertical bar, which takes width; one wider than the
    // room gets a horizontal bar, which takes height.
    if (window.height() > room.height())
        window.rwidth() += bar;
    if (window.width() > room.width())
        window.rheight() += bar;
    // The window never grows beyond the screen's room, and never shrinks below the minimum size.
    resize(window.boundedTo(room).expandedTo(minimumSize()));
}

void CStudyDlg::OnSurfaceResized()
{
    // A skin that is in use places the controls itself.
    if (!skin_->InUse())
        controls_.Place(params_.mode, surface_->size());
}

void CStudyDlg::StartEngine()
{
    // Questions are read through the run's own connection_, while the engine's last argument uses
    // the connection from the services.
    questions_ = std::make_unique<StudyDatabaseQuestionPort>(sqliteplus::NewStatement(connection_));
    // A clock from the services takes the place of the window's own clock_.
    StudyClockPort &clock = services_.clock ? *services_.clock : clock_;
    runEndPort_ = std::make_unique<StudyWindowRunEnd>(services_, clock, this, params_.mode,
                                                      [this](StudyRunEnd end) { Close(end); });
    engine_ = std::make_unique<StudyEngine>(
        params_, options_,
        StudyEnginePorts{*this, clock, *timers_, services_.random, services_.sound, *questions_, *runEndPort_},
        sqliteplus::NewStatement(services_.connection));
    engine_->Start();
}

void CStudyDlg::Close(StudyRunEnd end)
{
    // ended_ is set before anything else, so that callbacks made during closing no longer reach
    // the engine.
    runEnd_ = end;
    ended_ = true;
    StoreWindowPlace();
    tools_->OnWindowClosing();
    // The skin gets the larger of the actual and the asked surface size in each dimension.
    skin_->OnClose(surface_->size().expandedTo(askedSurfaceSize_));
    // Saved, Pending and Exited accept the dialog; every other end rejects it.
    const bool accepted = end == StudyRunEnd::Saved || end == StudyRunEnd::Pending || end == StudyRunEnd::Exited;
    QDialog::done(accepted ? QDialog::Accepted : QDialog::Rejected);
}

void CStudyDlg::StoreWindowPlace()
{
    // A window that never showed has no place of its own to keep.
    if (!isVisible())
        return;
    services_.options[O::ReplyWindowX].Set(pos().x());
    services_.options[O::ReplyWindowY].Set(pos().y());
}

void CStudyDlg::reject()
{
    // Before the engine starts, or after the run has ended, Cancel and Escape close the dialog at
    // once; during a run the engine decides what happens.
    if (!engine_ || ended_) {
        QDialog::reject();
        return;
    }
    engine_->Cancel();
}

void CStudyDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is brought to the front and given the keyboard as soon as it shows.
    raise();
    activateWindow();
}

void CStudyDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const QRect frame = frameGeometry();
    // Tracing only; the new size is not used here.
    TracePrintf("[OnSize] cx, cy = %d, %d\n", event->size().width(), event->size().height());
    TracePrintf(" %d, %d, %d, %d (w=%d, h=%d)\n", frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1,
                frame.width(), frame.height());
}

void CStudyDlg::OnTimer(int id)
{
    // Timer ids are passed on to the engine unchanged.
    if (engine_)
        engine_->OnTimer(id);
}

// ---- Controls and keys ----

void CStudyDlg::ConnectControls()
{
    // Wraps an engine call so that a click before the start or after the end does nothing.
    const auto onEngine = [this](auto call) {
        return [this, call] {
            if (engine_ && !ended_)
                call(*engine_);
        };
    };
    connect(controls_.accept, &QPushButton::clicked, this, onEngine([](StudyEngine &e) { e.Accept(); }));
    // Cancel goes through reject, so during a run the engine handles it.
    connect(controls_.cancel, &QPushButton::clicked, this, &CStudyDlg::reject);
    connect(controls_.previous, &QPushButton::clicked, this,
            onEngine([](StudyEngine &e) { e.RunCommand(StudyCommand::PreviousQuestionMenu, true); }));
    connect(controls_.hint, &QPushButton::clicked, this, onEngine([](StudyEngine &e) { e.ShowHint(); }));
    connect(controls_.edit, &QPushButton::clicked, this,
            onEngine([](StudyEngine &e) { e.RunCommand(StudyCommand::ContextMenu, true); }));
    for (int i = 0; i < CStudyDlgControls::kChoiceButtons; ++i)
        connect(controls_.choiceButtons[size_t(i)], &QPushButton::clicked, this,
                onEngine([i](StudyEngine &e) { e.Choose(i); }));
    connect(controls_.questionCard, &QPushButton::clicked, this,
            onEngine([](StudyEngine &e) { e.ShowQuestionCard(); }));
    connect(controls_.answerCard, &QPushButton::clicked, this, onEngine([](StudyEngine &e) { e.ShowAnswerCard(); }));
    connect(controls_.cardOk, &QPushButton::clicked, this, onEngine([](StudyEngine &e) { e.CardOk(); }));
    connect(controls_.cardNg, &QPushButton::clicked, this, onEngine([](StudyEngine &e) { e.CardNg(); }));
    for (int i = 0; i < CStudyDlgControls::kFunctionButtons; ++i)
        connect(controls_.functionButtons[size_t(i)], &QPushButton::clicked, this, onEngine([i](StudyEngine &e) {
                    // Function buttons are numbered from 1, and the modifier keys are read at the
                    // moment of the click.
                    e.RunFunctionButton(i + 1, QGuiApplication::keyboardModifiers());
                }));
    // The engine hears about every edit of the answer box, not only the final text.
    connect(controls_.answerBox, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (engine_ && !ended_)
            engine_->OnAnswerChanged(text);
    });
}

bool CStudyDlg::eventFilter(QObject *watched, QEvent *event)
{
    // skin_ is checked because the filter is installed before the skin is created in the
    // constructor.
    if (watched == surface_ && event->type() == QEvent::Resize && skin_)
        OnSurfaceResized();
    if (event->type() == QEvent::KeyPress) {
        // A key travels from the control with the focus up to the window: it is the run's
        // once, at its first receiver in this window.
        QWidget *focus = QApplication::focusWidget();
        // The focused widget counts only when it belongs to this window; otherwise the dialog
        // itself is the first receiver. Keys meant for other windows, such as a message box,
        // therefore pass through untouched.
        const QObject *first = focus && focus->window() == this ? static_cast<QObject *>(focus) : this;
        // A true result from HandleKeyPress swallows the key before any widget sees it.
        if (watched == first)
            return HandleKeyPress(static_cast<QKeyEvent *>(event));
    }
    return QDialog::eventFilter(watched, event);
}

bool CStudyDlg::HandleKeyPress(QKeyEvent *event)
{
    if (!engine_ || ended_)
        return false;
    const StudyKeyPress press{event->key(), event->modifiers()};
    // Handlers are tried in a fixed order: the skin, the plain layout's card turn, F1, the engine,
    // and last the mnemonics.
    if (skin_->KeyDown(press) || PlainLayoutKeyDown(press))
        return true;
    // F1 is the window's help, whatever the run is doing.
    if (press.key == Qt::Key_F1 && press.modifiers == Qt::NoModifier) {
        tools_->OpenHelp();
        return true;
    }
    if (engine_->HandleKey(press))
        return true;
    return ClickMnemonicButton(event);
}

bool CStudyDlg::PlainLayoutKeyDown(const StudyKeyPress &press)
{
    // Skins turn a card with SPACE, as its buttons say; the plain layout does the same.
    const bool turnsCard = StudyMode::IsCard(params_.mode) && engine_->State() == StudyState::Reply
        && press.key == Qt::Key_Space && press.modifiers == Qt::NoModifier;
    if (!turnsCard)
        return false;
    engine_->ShowQuestionCard();
    return true;
}

bool CStudyDlg::ClickMnemonicButton(QKeyEvent *event)
{
    // Where nothing is typed, a button's underlined character alone presses it ("1".."4"
    // choose, "0" gives up, "O" and "N" judge a card), as in the dialogs the learners know.
    if (StudyMode::IsTyped(params_.mode) || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Choice buttons come first, so they win if another button shares a mnemonic.
    std::vector<QPushButton *> buttons(controls_.choiceButtons.begin(), controls_.choiceButtons.end());
    buttons.insert(buttons.end(), {controls_.questionCard, controls_.answerCard, controls_.cardOk, controls_.cardNg,
                                   controls_.previous, controls_.hint, controls_.edit});
    for (QPushButton *button : buttons) {
        if (!button->isVisible() || !button->isEnabled())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        // Only the key of the mnemonic's first combination is compared; for a button text "&1"
        // that key is Qt::Key_1.
        if (!mnemonic.isEmpty() && mnemonic[0].key() == event->key()) {
            button->click();
            return true;
        }
    }
    return false;
}

// ---- What the run asks of its window ----

void CStudyDlg::Refresh(const StudyViewState &state)
{
    // The title is set only when the engine's caption differs from it.
    if (windowTitle() != state.caption)
        setWindowTitle(state.caption);
    ShowTexts(state);
    ShowButtons(state);
    ShowBars(state);
    ShowFigures();
    ShowFlash(state.flashLit);
    // Focus is applied after the buttons are updated, since the pending target may just have been
    // shown or enabled.
    ApplyPendingFocus();
    // The skin is told last, once every control holds the new state.
    skin_->OnRefresh();
}

void CStudyDlg::ShowTexts(const StudyViewState &state)
{
    SetLabel(controls_.instruction, state.instruction);
    SetLabel(controls_.judgeMessage, state.judgeMessage);
    SetLabel(controls_.statusMessage, state.statusMessage);

    SetPanel(controls_.prompt, shownPrompt_, state.prompt, true);
    SetShown(controls_.prompt, state.promptVisible);
    // The answer control shows the answers once judged, and the answer to type again
    // during a re-input.
    SetPanel(controls_.answerText, shownAnswerText_, state.answerText.isEmpty() ? state.retypeText : state.answerText,
             true);
    SetShown(controls_.answerText, state.answerTextVisible);
    SetPanel(controls_.description, shownDescription_, state.description, true);
    // The description is also shown whenever a hint is on.
    SetShown(controls_.description, state.descriptionVisible || state.showHint);
    // The learner's own mistaken text is shown as typed, never read as markup.
    SetPanel(controls_.mistakeMeaning, shownMistakeMeaning_, state.mistakeMeaning, false);
    SetShown(controls_.mistakeMeaning, state.mistakeMeaningVisible);
    SetPanel(controls_.pronunciation, shownPronunciation_, state.pronunciation, false);
    SetShown(controls_.pronunciation, state.pronunciationVisible);
    for (int i = 0; i < CStudyDlgControls::kChoices; ++i) {
        QTextEdit *text = controls_.choiceTexts[size_t(i)];
        SetPanel(text, shownChoices_[size_t(i)], state.choiceTexts[size_t(i)], true);
        SetShown(text, state.choiceTextsVisible);
    }
}

void CStudyDlg::ShowButtons(const StudyViewState &state)
{
    SetShown(controls_.answerBox, state.answerBoxVisible);
    SetEnabled(controls_.answerBox, state.answerBoxEnabled);
    SetEnabled(controls_.accept, state.acceptEnabled);
    SetShown(controls_.hint, state.hintButtonVisible);
    SetEnabled(controls_.hint, state.hintButtonEnabled);
    SetShown(controls_.previous, state.previousButtonVisible);
    for (int i = 0; i < CStudyDlgControls::kChoiceButtons; ++i) {
        SetShown(controls_.choiceButtons[size_t(i)], state.choiceButtonVisible[size_t(i)]);
        SetEnabled(controls_.choiceButtons[size_t(i)], state.choiceButtonEnabled[size_t(i)]);
    }
    SetShown(controls_.questionCard, state.questionCardButtonVisible);
    SetShown(controls_.answerCard, state.answerCardButtonVisible);
    for (QPushButton *judge : {controls_.cardOk, controls_.cardNg}) {
        SetShown(judge, state.cardJudgeButtonsVisible);
        SetEnabled(judge, state.cardJudgeButtonsEnabled);
    }
    // F02 and F03 (hints per answer, answer length).
    for (int n : {2, 3})
        SetEnabled(controls_.functionButtons[size_t(n - 1)], state.typingHintButtonsEnabled);
}

void CStudyDlg::ShowBars(const StudyViewState &state)
{
    QProgressBar *progress = controls_.progress;
    // A range of nothing would make the bar an endless busy animation.
    const int maximum = std::max(state.progressMaximum, 1);
    if (progress->maximum() != maximum)
        progress->setRange(0, maximum);
    if (progress->value() != state.progressPosition)
        progress->setValue(std::min(state.progressPosition, maximum));
    SetShown(controls_.limitBar, state.limitBarVisible);
    if (controls_.limitBar->value() != state.limitBarPosition)
        controls_.limitBar->setValue(state.limitBarPosition);
}

void CStudyDlg::ShowFigures()
{
    const ScoreCounters &counters = engine_->Counters();
    // The four figures are separated by full-width spaces.
    SetLabel(controls_.figures, QStringLiteral("正解 %1　不正解 %2　残り %3　得点 %4")
                                    .arg(counters.rightAll)
                                    .arg(counters.wrongAll)
                                    .arg(engine_->RemainingInRound())
                                    .arg(engine_->Points()));
}

void CStudyDlg::ShowFlash(bool lit)
{
    // The colour in use is saved only when the flash lights, so that it can be put back when the
    // flash goes out.
    if (lit == flashLit_)
        return;
    flashLit_ = lit;
    QPalette colours = palette();
    if (lit) {
        backgroundBeforeFlash_ = colours.color(QPalette::Window);
        colours.setColor(QPalette::Window, kFlashColor);
    } else {
        colours.setColor(QPalette::Window, backgroundBeforeFlash_);
    }
    setPalette(colours);
    // Auto-fill is needed for the flash colour to show even when the window uses the system's
    // default background.
    setAutoFillBackground(true);
}

void CStudyDlg::SetAnswerBox(const QString &text)
{
    controls_.answerBox->setText(text);
}

void CStudyDlg::SetFocus(StudyFocus focus)
{
    // The focus request is kept until its control is visible and enabled.
    pendingFocus_ = focus;
    ApplyPendingFocus();
}

void CStudyDlg::ApplyPendingFocus()
{
    if (!pendingFocus_)
        return;
    // A control the run has not shown or enabled yet takes the focus once it has.
    QWidget *target = FocusTarget(*pendingFocus_);
    if (!target || target->isHidden() || !target->isEnabled())
        return;
    target->setFocus(Qt::OtherFocusReason);
    pendingFocus_.reset();
}

QWidget *CStudyDlg::FocusTarget(StudyFocus focus) const
{
    switch (focus) {
    case StudyFocus::AnswerBox:
        return controls_.answerBox;
    case StudyFocus::FirstChoice:
        return controls_.choiceButtons[0];
    case StudyFocus::RightChoice: {
        // With no engine, or with a right position outside the choices, there is no target and the
        // request stays pending.
        const int position = engine_ ? engine_->Choices().rightPosition : -1;
        return position >= 0 && position < CStudyDlgControls::kChoices ? controls_.choiceButtons[size_t(position)]
                                                                        : nullptr;
    }
    case StudyFocus::CardOk:
        return controls_.cardOk;
    case StudyFocus::QuestionCardButton:
        return controls_.questionCard;
    case StudyFocus::AnswerCardButton:
        return controls_.answerCard;
    }
    // Reached only for a value the switch does not name.
    return nullptr;
}

StudyCancelAnswer CStudyDlg::AskReviewOnCancel()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("キャンセル？"),
                    QStringLiteral("再回答を行いますか？\n（「いいえ」の場合、すぐに終了します。）"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    // Yes is the default button. Escape or closing the box gives Cancel, which falls to the
    // default case and returns to the run.
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return StudyCancelAnswer::Review;
    case QMessageBox::No:
        return StudyCancelAnswer::EndNow;
    default:
        return StudyCancelAnswer::Return;
    }
}

void CStudyDlg::CopyToClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString CStudyDlg::DictionaryPronunciation(const QString &word)
{
    // Without a dictionary, or with an empty word, there is no pronunciation.
    if (!services_.dictionary || word.isEmpty())
        return QString();
    PhonemeCodes codes;
    if (!services_.dictionary->LookupSentence(word, codes))
        return QString();
    // A skin that draws glyphs is given the codes with the current question's id, and the empty
    // result means no symbol text is shown.
    if (skin_->DrawsPronunciationGlyphs()) {
        skin_->SetPronunciationCodes(engine_ ? engine_->CurrentQid() : -1, codes);
        return QString();
    }
    // symbols_ is loaded from the file named in the system settings, both when the dialog starts
    // and through the skin's callback.
    return symbols_.SymbolText(codes);
}

void CStudyDlg::LookUpWebDictionary(const QString &word)
{
    tools_->DoWebDicSearch(0, word);
}

void CStudyDlg::RunAutoLookups()
{
    tools_->RunAutoLookups();
}

void CStudyDlg::RunTool(StudyCommand command, bool fromButton)
{
    // When the skin handles the command, the tools do not run it.
    if (skin_->RunTool(command, tools_->MenuPoint(fromButton)))
        return;
    // The pronunciation shows as symbol text already, so assigning the symbols leaves
    // nothing to change. The options dialog joins the study window in a later step; the
    // tools take the rest.
    tools_->Run(command, fromButton);
}
