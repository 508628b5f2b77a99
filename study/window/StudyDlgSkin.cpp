/*
 * Joins a skin host to the study window's surface. The constructor gives the host a port whose
 * hooks call back into this object and into the window's callbacks, and the host draws into
 * canvas_'s back buffer. While the skin layout is in use the event filter on the surface takes
 * over its painting, starts and stops the animation on show and hide and marks a full redraw on
 * resize. Turning the skin layout off gives the controls back the looks recorded at construction
 * and places them again.
 */
#include "study/window/StudyDlgSkin.h"

#include "platform/Trace.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "study/StudyEngine.h"
#include "study/StudyEngineKeys.h"
#include "study/skin/SkinHost.h"
#include "study/skin/SkinMenu.h"
#include "study/speech/SpeechRouter.h"
#include "study/window/CStudyDlgControls.h"
#include "study/window/StudySkinState.h"
#include "study/window/StudyWindowServices.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

namespace {

namespace O = UserOption;
namespace S = SystemSetting;

// The tint laid over the skin's picture while a mistake makes the window flash.
const QColor kFlashTint(0xff, 0x60, 0x60, 90);

} // namespace

// host_ is built from port_ and canvas_, so both must be initialised before it.
StudyDlgSkin::StudyDlgSkin(QWidget &surface, CStudyDlgControls &controls, const StudyWindowServices &services,
                           int mode, Window window)
    : surface_(surface)
    , controls_(controls)
    , services_(services)
    , mode_(mode)
    , window_(std::move(window))
    , port_(surface, Hooks())
    , host_(std::make_unique<SkinHost>(port_, canvas_))
{
    canvas_.SetDefaultFont(surface.font());
    // Only the surface's direct children that exist at this point are recorded, before any skin
    // changes their looks.
    RememberPlainLooks();
    // The filter comes off in the destructor before host_ goes, so no paint reaches a destroyed
    // host.
    surface_.installEventFilter(this);
}

StudyDlgSkin::~StudyDlgSkin()
{
    surface_.removeEventFilter(this);
    // The host is released here, ahead of the other members, while the surface, port and canvas it
    // uses still exist.
    host_.reset();
}

StudyDlgSkinHooks StudyDlgSkin::Hooks()
{
    StudyDlgSkinHooks hooks;
    // Each hook captures this, so it stays valid only as long as this object does.
    hooks.settings = [this] { return Settings(); };
    hooks.state = [this] { return State(); };
    hooks.useSkinLayout = [this](bool skinned) { UseSkinLayout(skinned); };
    hooks.reloadPronunciationSymbols = [this] { window_.reloadPronunciationSymbols(); };
    hooks.refreshTexts = [this] { window_.refreshTexts(); };
    hooks.askForSkinFile = [this] {
        // Not while the skin is being loaded: the chosen skin loads once that is over.
        QTimer::singleShot(0, this, [this] { AskForSkinFile(); });
    };
    hooks.presentCanvas = [this] { surface_.update(); };
    hooks.speakNextAnswer = [this] { window_.speakNextAnswer(); };
    // The program speaks through its speech router, the one sound port that plays a
    // question's own voice file; a run given another port has none to play.
    hooks.resizeSurface = [this](QSize size, int leastHeight) { window_.resizeSurface(size, leastHeight); };
    // Plays nothing before the run starts, between questions, or when the sound port is not a
    // SpeechRouter.
    hooks.playQuestionVoice = [this] {
        const StudyEngine *engine = window_.engine();
        auto *router = dynamic_cast<SpeechRouter *>(&services_.sound);
        if (engine && engine->CurrentQuestion() && router)
            router->PlayQuestionVoice(*engine->CurrentQuestion(), true);
    };
    return hooks;
}

// Read anew on every call, so a path chosen by ChooseSkin reaches the host at the next load.
SkinHostSettings StudyDlgSkin::Settings() const
{
    const CUserOptions &options = services_.options;
    SkinHostSettings settings;
    settings.skinPath = options[O::Skin7Path].Value();
    settings.skinUserFilePath = services_.system[S::SkinUserfilePath].Value();
    settings.learnerName = services_.system[S::UserName].Value();
    settings.glyphImagePath = services_.system[S::ZpdImagefilePath].Value();
    settings.backgroundColorRef = quint32(options[O::BackgroundColor].Value());
    settings.useOsDefaultBackgroundColor = options[O::UseOsDefaultBackgroundColor].Value();
    return settings;
}

SkinDialogState StudyDlgSkin::State() const
{
    StudySkinPronunciation pronunciation;
    pronunciation.show = services_.options[O::ShowPronounce].Value();
    pronunciation.byImage = services_.options[O::ShowPronounceByImage].Value();
    const StudyEngine *engine = window_.engine();
    // Before the run starts the skin gets only the mode and the two pronunciation options.
    if (!engine) {
        SkinDialogState state;
        state.mode = mode_;
        state.showPronounce = pronunciation.show;
        state.showPronounceByImage = pronunciation.byImage;
        return state;
    }
    // The pictures belong to the question they were looked up for.
    if (engine->CurrentQid() == pronunciationQid_)
        pronunciation.codes = pronunciationCodes_;
    return StudySkinState(*engine, pronunciation);
}

// ---- Loading ----

void StudyDlgSkin::Load()
{
    // The design is applied only when the skin loaded; the repaint happens either way.
    if (host_->LoadSkin())
        host_->ApplySkinDesign();
    Repaint();
}

void StudyDlgSkin::Reload()
{
    QWidget *window = surface_.window();
    const QString caption = window->windowTitle();
    // The caption shows the load while it runs and is put back afterwards.
    window->setWindowTitle(QStringLiteral("loading skin files..."));
    TracePrintf("load skin\n");
    host_->ReloadSkin();
    TracePrintf("loaded\n");
    window->setWindowTitle(caption);
    Repaint();
}

void StudyDlgSkin::UseSkinLayout(bool skinned)
{
    // A repeated call with the same value does nothing, so the plain looks are not restored twice.
    if (skinned == inUse_)
        return;
    inUse_ = skinned;
    // The skin draws the instruction, the messages and the figures itself.
    for (QLabel *label : {controls_.instruction, controls_.judgeMessage, controls_.statusMessage, controls_.figures})
        label->setVisible(!skinned);
    if (skinned) {
        // Skins draw whatever frames they want around the texts.
        for (QTextEdit *text : surface_.findChildren<QTextEdit *>(Qt::FindDirectChildrenOnly))
            text->setFrameShape(QFrame::NoFrame);
        // On a hidden surface the animation waits for the Show event that eventFilter handles.
        if (surface_.isVisible())
            host_->StartAnimation();
        return;
    }
    host_->StopAnimation();
    RestorePlainLooks();
    for (QWidget *button : controls_.functionButtons)
        button->hide();
    // The controls are placed again because the skin may have moved them anywhere.
    controls_.Place(mode_, surface_.size());
}

void StudyDlgSkin::RememberPlainLooks()
{
    for (QWidget *control : surface_.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const auto *button = qobject_cast<QAbstractButton *>(control);
        const auto *frame = qobject_cast<QFrame *>(control);
        // Non-frames store frame shape 0, which restore never uses since their cast to QFrame
        // fails.
        plainLooks_.push_back({control, control->font(), control->palette(), control->styleSheet(),
                               button ? button->text() : QString(), frame ? int(frame->frameShape()) : 0});
    }
}

void StudyDlgSkin::RestorePlainLooks()
{
    for (const PlainLook &look : plainLooks_) {
        // A control deleted since construction is passed over.
        if (!look.control)
            continue;
        look.control->setStyleSheet(look.styleSheet);
        look.control->setFont(look.font);
        look.control->setPalette(look.palette);
        if (auto *button = qobject_cast<QAbstractButton *>(look.control.data()))
            button->setText(look.text);
        if (auto *frame = qobject_cast<QFrame *>(look.control.data()))
            frame->setFrameShape(QFrame::Shape(look.frameShape));
    }
}

// ---- The skin menu ----

bool StudyDlgSkin::RunTool(StudyCommand command, QPoint menuPoint)
{
    // True tells the caller the command was the skin's; every other command is left to it.
    switch (command) {
    case StudyCommand::ReloadSkin:
        Reload();
        return true;
    case StudyCommand::SkinMenu:
        ShowSkinMenu(menuPoint);
        return true;
    default:
        return false;
    }
}

void StudyDlgSkin::ShowSkinMenu(QPoint at)
{
    // The menu lives on the stack and exec blocks until it closes, so the chosen action's lambda
    // runs while this object and the menu exist.
    QMenu menu(surface_.window());
    connect(menu.addAction(QStringLiteral("ファイル選択... (&C)")), &QAction::triggered, this,
            [this] { AskForSkinFile(); });
    // The entries are listed anew each time from the current skin path.
    const QList<SkinMenu::Entry> entries = SkinMenu::List(Settings().skinPath, port_);
    if (!entries.isEmpty())
        menu.addSeparator();
    for (const SkinMenu::Entry &entry : entries) {
        const QString path = entry.path;
        connect(menu.addAction(entry.label), &QAction::triggered, this, [this, path] { ChooseSkin(path); });
    }
    menu.exec(at);
}

void StudyDlgSkin::AskForSkinFile()
{
    const QString chosen = QFileDialog::getOpenFileName(surface_.window(), QStringLiteral("スキンファイルを指定してください。"),
                                                        Settings().skinPath, QStringLiteral("Skin Files(*.lua)"));
    // A cancelled dialog gives an empty path and a file that fails IsSkinFile is ignored, both
    // without a message.
    if (!chosen.isEmpty() && SkinMenu::IsSkinFile(chosen, port_))
        ChooseSkin(chosen);
}

void StudyDlgSkin::ChooseSkin(const QString &path)
{
    CUserOptions &options = services_.options;
    // The absolute path is saved before the reload so that Settings gives the host the new skin.
    options[O::Skin7Path].Set(QFileInfo(path).absoluteFilePath());
    options.Save();
    TracePrintf("%s\n", qPrintable(options[O::Skin7Path].Value()));
    Reload();
    // Unless the learner keeps the last window position, the window is centred on its screen (the
    // primary screen when it has none), using the size it has after the reload.
    if (options[O::KeepLastReplyWindowPos].Value())
        return;
    QWidget *window = surface_.window();
    const QScreen *desktop = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (desktop)
        window->move(desktop->availableGeometry().center() - QPoint(window->width() / 2, window->height() / 2));
}

// ---- Keys, repaints and the animation ----

bool StudyDlgSkin::KeyDown(const StudyKeyPress &press)
{
    // In the plain layout the skin takes no keys, and the window handles them itself.
    if (!inUse_)
        return false;
    const QString name = StudyEngineKeys::SkinKeyName(press, mode_);
    // A key with no skin name in this mode never reaches the host.
    return !name.isEmpty() && host_->KeyDown(name);
}

void StudyDlgSkin::OnRefresh()
{
    Repaint();
}

void StudyDlgSkin::Repaint()
{
    // The full redraw is marked even in the plain layout, so a later switch to the skin lays the
    // background anew.
    redrawPending_ = true;
    if (inUse_)
        surface_.update();
}

bool StudyDlgSkin::IsAnimating() const
{
    return host_->IsAnimating();
}

bool StudyDlgSkin::DrawsPronunciationGlyphs() const
{
    const CUserOptions &options = services_.options;
    // Glyph pictures are drawn only with the skin in use, both pronunciation options on and a
    // glyph image loaded on the canvas.
    return inUse_ && options[O::ShowPronounce].Value() && options[O::ShowPronounceByImage].Value()
        && !canvas_.ImageSize(SkinCanvas::kGlyphImage).isEmpty();
}

void StudyDlgSkin::SetPronunciationCodes(int qid, const PhonemeCodes &codes)
{
    pronunciationQid_ = qid;
    pronunciationCodes_ = codes;
}

void StudyDlgSkin::OnClose(QSize windowSize)
{
    // The animation stops first; the skin's user variables are saved only when the skin layout was
    // in use.
    host_->StopAnimation();
    if (inUse_)
        host_->SaveUserVars(windowSize);
}

bool StudyDlgSkin::eventFilter(QObject *watched, QEvent *event)
{
    // Other objects' events, and all events in the plain layout, pass through unchanged.
    if (watched != &surface_ || !inUse_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        Paint();
        // Returning true keeps the surface from painting itself, so only the canvas shows under
        // the controls.
        return true;
    case QEvent::Resize:
        // A resize falls through to the surface as well; only the next paint lays the background
        // anew.
        redrawPending_ = true;
        break;
    case QEvent::Show:
        host_->StartAnimation();
        break;
    case QEvent::Hide:
        host_->StopAnimation();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Every paint runs the skin's OnUpdate. The background is laid anew first only when the
// run changed or the window was resized; otherwise OnUpdate draws over what the buffer
// holds (what the animation drew stays, as on a window that was only uncovered).
void StudyDlgSkin::Paint()
{
    // A back buffer of another size than the surface also forces a full paint.
    if (redrawPending_ || canvas_.BackBuffer().size() != surface_.size()) {
        redrawPending_ = false;
        host_->Paint();
    } else {
        host_->PaintOver();
    }
    QPainter painter(&surface_);
    painter.drawImage(0, 0, canvas_.BackBuffer());
    const StudyEngine *engine = window_.engine();
    // While the engine's view state has the flash lit, the tint covers the whole surface over the
    // skin's picture.
    if (engine && engine->ViewState().flashLit)
        painter.fillRect(surface_.rect(), kFlashTint);
}
