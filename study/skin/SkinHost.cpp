/*
 * Drives one study dialog's skin script. LoadSkin builds a fresh Lua state and runs the file.
 * ApplySkinDesign sizes and prepares the window, then calls OnInit. Paint, PaintOver, KeyDown and
 * AnimationStep call OnUpdate, OnKeyDown and OnTimer, and each pushes the dialog's current state
 * into the script first. Every call into the script is wrapped in a ScriptScope. Its depth count
 * lets nested calls share one canvas drawing, and it makes a reload asked for mid-script wait,
 * through reloadAsked_ and ReloadIfAsked, until the outermost call has returned.
 */
#include "study/skin/SkinHost.h"

#include "platform/Trace.h"
#include "study/skin/CLuaState.h"
#include "study/skin/SkinApi.h"
#include "study/skin/SkinCanvas.h"
#include "study/skin/SkinControls.h"
#include "study/skin/SkinDialogPort.h"
#include "study/skin/SkinLock.h"
#include "study/skin/SkinPathResolver.h"
#include "study/skin/SkinScriptFields.h"

#include <QFileInfo>
#include <exception>

namespace {

const QString kAppCaption = QStringLiteral("ZEL7");

// The design is read from the same file the skin's own run reports on: its messages would
// show every error twice.
class DiscardedMessages : public SkinMessageSink
{
public:
    void ShowMessage(const QString &, const QString &) override {}
};

} // namespace

// Brackets a call into the script: the canvas takes the drawings of the outermost call,
// and what the script drew outside a repaint is shown at its end.
class SkinHost::ScriptScope
{
public:
    explicit ScriptScope(SkinHost &host)
        : host_(host)
    {
        // Only the outermost scope opens a drawing, sized to the client area at that moment;
        // scopes nested through a script's message box draw into the same one.
        if (host_.depth_++ == 0)
            host_.canvas_.BeginDrawing(host_.dialog_.ClientSize());
    }
    ~ScriptScope()
    {
        // Inner scopes only step the depth back. The outermost closes the drawing and presents it
        // unless a repaint is under way, since the repaint shows the buffer itself.
        if (--host_.depth_ > 0)
            return;
        if (host_.canvas_.EndDrawing() && !host_.painting_)
            host_.dialog_.PresentCanvas();
    }
    ScriptScope(const ScriptScope &) = delete;
    ScriptScope &operator=(const ScriptScope &) = delete;

private:
    SkinHost &host_;
};

SkinHost::SkinHost(SkinDialogPort &dialog, SkinCanvas &canvas)
    : dialog_(dialog)
    , canvas_(canvas)
    , backgroundColor_(SkinColor::FromColorRef(SkinHostSettings().backgroundColorRef))
{
    animation_.setInterval(kAnimationIntervalMsec);
    QObject::connect(&animation_, &QTimer::timeout, [this] { AnimationStep(); });
}

SkinHost::~SkinHost()
{
    // The timer is stopped before the Lua state is released, both under the lock.
    SkinLock lock;
    animation_.stop();
    lua_.reset();
}

QString SkinHost::SkinFolder() const
{
    return QFileInfo(skinPath_).absolutePath();
}

const SkinFontSpec *SkinHost::Font(int slot) const
{
    // Negative slots, slots of 20 or more, and empty slots all give null.
    if (slot < 0 || slot >= kFontSlotCount || !fonts_[size_t(slot)])
        return nullptr;
    return &*fonts_[size_t(slot)];
}

void SkinHost::SetFont(int slot, const SkinFontSpec &font)
{
    // A slot out of range is ignored without notice.
    if (slot >= 0 && slot < kFontSlotCount)
        fonts_[size_t(slot)] = font;
}

void SkinHost::ShowMessage(const QString &caption, const QString &text)
{
    // No window may open while painting_ is set, so the message goes to ShowMessageLater instead.
    if (painting_)
        dialog_.ShowMessageLater(caption, text);
    else
        dialog_.ShowMessage(caption, text);
}

bool SkinHost::LoadSkin()
{
    SkinLock lock;
    // Asked for from inside the script (a message box's event loop), the load is deferred, and
    // true is returned because nothing has failed yet.
    if (depth_ > 0) {
        reloadAsked_ = true;
        return true;
    }
    const SkinHostSettings settings = dialog_.HostSettings();
    if (!QFileInfo(settings.skinPath).isFile()) {
        ShowMessage(kAppCaption,
                    QStringLiteral("スキンファイルが見つかりませんでした。次のダイアログから選択してください。"));
        dialog_.AskForSkinFile();
        return false;
    }

    // The slots are cleared before the script runs, so only the new script's SetFont calls fill
    // them.
    fonts_.fill(std::nullopt);
    skinPath_ = settings.skinPath;
    DiscardedMessages designMessages;
    ReadSkinDesign(design_, skinPath_, designMessages);
    userVars_.Load(settings.skinUserFilePath, settings.learnerName, GetPathFileName(skinPath_), design_);

    // Replacing lua_ releases the previous skin's state. ZEL is pushed so that SkinApi::Register
    // fills it, then popped to leave the stack as it was.
    lua_ = std::make_unique<CLuaState>();
    lua_->InstallAlert(*this);
    lua_->PushGlobalTable("ZEL");
    SkinApi::Register(*lua_, *this);
    lua_->Pop();
    // This bookkeeping restarts for each skin, so this skin's first OnUpdate error is shown and
    // each callback's first error is noted again.
    paintErrorShown_ = false;
    scriptRan_ = false;
    notedFunctions_.clear();
    ignoredErrors_.clear();
    {
        // The scope lets drawing done at the script's top level reach the canvas, and the state is
        // pushed first so that top level sees ZEL's fields.
        ScriptScope scope(*this);
        PushScriptState();
        QString error;
        switch (lua_->DoFile(skinPath_, error)) {
        case CLuaState::FileResult::CannotOpen:
            ShowMessage(QStringLiteral("ZEL DoFile"),
                        QStringLiteral("スキンファイル ") + skinPath_ + QStringLiteral(" が開けませんでした"));
            break;
        case CLuaState::FileResult::Failed:
            ShowMessage(QStringLiteral("ZEL-Lua"), error);
            break;
        case CLuaState::FileResult::Ran:
            scriptRan_ = true;
            break;
        }
    }
    // The scope has closed, so depth_ is back to its value on entry, and a reload the script asked
    // for during its own run happens here.
    ReloadIfAsked();
    return true;
}

void SkinHost::ApplySkinDesign()
{
    SkinLock lock;
    if (!lua_)
        return;
    // A skin that failed half-way has placed nothing a learner could rely on.
    dialog_.UseSkinLayout(scriptRan_);
    if (scriptRan_)
        ApplyDesignSteps();
    ReloadIfAsked();
}

void SkinHost::ApplyDesignSteps()
{
    const SkinHostSettings settings = dialog_.HostSettings();

    dialog_.SetCaption(QStringLiteral("resizing... [1/3]"));
    QSize size(CLuaState::TruncateToInt(lua_->GlobalNumber("DlgWidth_n")),
               CLuaState::TruncateToInt(lua_->GlobalNumber("DlgHeight_n")));
    // The learner's saved size replaces the skin's only when both sides are at least 1.
    if (userVars_.dialogWidth >= 1 && userVars_.dialogHeight >= 1)
        size = QSize(userVars_.dialogWidth, userVars_.dialogHeight);
    // A skin that names no size keeps the window as it is rather than shrinking it away.
    // One that names the least height it can lay itself out in may be lowered to fit a low
    // screen; it reads the height it got from GetWindowSize in its OnInit.
    const int leastHeight = CLuaState::TruncateToInt(lua_->GlobalNumber("DlgMinHeight_n"));
    // Example: 640 by 480 with DlgMinHeight_n 360 calls ResizeWindowDownTo with 640x480 and 360.
    // With a least height of 0, or of 480 or more, it is a plain ResizeWindow.
    if (size.width() >= 1 && size.height() >= 1) {
        if (leastHeight >= 1 && leastHeight < size.height())
            dialog_.ResizeWindowDownTo(size, leastHeight);
        else
            dialog_.ResizeWindow(size);
    }

    dialog_.SetCaption(QStringLiteral("resizing... [2/3]"));
    // All twelve function buttons, ids 1217..1228, start hidden.
    for (int id = SkinControls::kFirstFunctionButton; id <= SkinControls::kLastFunctionButton; ++id)
        dialog_.ShowControl(id, SkinDialogPort::Show::Hide);

    // Off the window until the skin places them.
    dialog_.SetCaption(QStringLiteral("resizing... [3/3]"));
    dialog_.MoveControl(SkinControls::kMistakeQuestions, SkinRect{0, -100, 10, -90});
    dialog_.MoveControl(SkinControls::kPrompt, SkinRect{0, -100, 10, -90});

    dialog_.SetCaption(QStringLiteral("applying skin design..."));
    const QString skinColor = lua_->GlobalText("BackgroundColor");
    skinNamesBackgroundColor_ = !skinColor.isEmpty();
    // Order of choice: the learner's colour, then the skin's BackgroundColor, then the option's
    // Windows colour value.
    if (!userVars_.backgroundColor.isEmpty())
        backgroundColor_ = ParseHexColor(userVars_.backgroundColor);
    else if (skinNamesBackgroundColor_)
        backgroundColor_ = ParseHexColor(skinColor);
    else
        backgroundColor_ = SkinColor::FromColorRef(settings.backgroundColorRef);

    dialog_.SetCaption(QStringLiteral("loading images..."));
    LoadBackgroundImage();
    canvas_.LoadImage(SkinCanvas::kGlyphImage, settings.glyphImagePath);

    dialog_.SetCaption(QStringLiteral("loading cmu to ipa mapfile..."));
    dialog_.LoadPronunciationSymbols();

    dialog_.RefreshTexts();
    {
        ScriptScope scope(*this);
        PushScriptState();
        QString error;
        // An OnInit error is only noted, and the steps after it still run.
        if (lua_->Call("OnInit", error) == CLuaState::CallResult::Failed)
            NoteIgnoredError("OnInit", error);
    }

    dialog_.SetCaption(QStringLiteral("window resetting..."));
    // The fonts are read after OnInit, where the script fills the slots; slot 0 goes to every
    // function button.
    if (const SkinFontSpec *buttonFont = Font(0)) {
        for (int id = SkinControls::kFirstFunctionButton; id <= SkinControls::kLastFunctionButton; ++id)
            dialog_.SetControlFont(id, *buttonFont);
    }
    // The description control takes slot 6, else slot 5, and keeps its own font when both are
    // empty.
    const SkinFontSpec *descriptionFont = Font(SkinControls::kHintFontSlot);
    if (!descriptionFont)
        descriptionFont = Font(SkinControls::kDefaultFontSlot);
    if (descriptionFont)
        dialog_.SetControlFont(SkinControls::kDescription, *descriptionFont);
    dialog_.RestoreCaption();
}

// The learner's own picture is theirs to choose from anywhere; the skin's must lie in its
// folder.
void SkinHost::LoadBackgroundImage()
{
    // The learner's path is used as given; the skin's name is resolved against the skin folder,
    // and an empty result frees the image.
    QString path = userVars_.backgroundImage;
    if (path.isEmpty()) {
        const QString skinImage = lua_->GlobalText("BackgroundImageFile");
        if (!skinImage.isEmpty())
            path = SkinPathResolver::Resolve(SkinFolder(), skinImage);
    }
    if (path.isEmpty())
        canvas_.FreeImage(SkinCanvas::kBackgroundImage);
    else
        canvas_.LoadImage(SkinCanvas::kBackgroundImage, path);
}

void SkinHost::ReloadSkin()
{
    SkinLock lock;
    if (depth_ > 0) {
        reloadAsked_ = true;
        return;
    }
    // ApplySkinDesign runs only when the file exists; otherwise the learner has already been asked
    // for another one.
    if (LoadSkin())
        ApplySkinDesign();
}

void SkinHost::ReloadIfAsked()
{
    // The flag is cleared before reloading, so the ReloadIfAsked inside the nested LoadSkin does
    // not reload a second time.
    if (depth_ > 0 || !reloadAsked_)
        return;
    reloadAsked_ = false;
    ReloadSkin();
}

bool SkinHost::PaintsControlBackgrounds() const
{
    return !(dialog_.HostSettings().useOsDefaultBackgroundColor && !skinNamesBackgroundColor_);
}

void SkinHost::Paint()
{
    RunOnUpdate(true);
}

void SkinHost::PaintOver()
{
    RunOnUpdate(false);
}

void SkinHost::RunOnUpdate(bool eraseFirst)
{
    SkinLock lock;
    // painting_ stops a paint from starting inside another paint. A skin whose script did not run
    // draws nothing here, not even the background.
    if (painting_ || !scriptRan_)
        return;
    // Set before the scope opens, so its destructor skips PresentCanvas and messages from OnUpdate
    // go through ShowMessageLater.
    painting_ = true;
    {
        ScriptScope scope(*this);
        if (eraseFirst)
            EraseBackground();
        if (lua_) {
            PushScriptState();
            QString error;
            // Only the first OnUpdate error since the skin loaded is shown; otherwise every
            // repaint would queue another box.
            if (lua_->Call("OnUpdate", error) == CLuaState::CallResult::Failed && !paintErrorShown_) {
                paintErrorShown_ = true;
                dialog_.ShowMessageLater(QStringLiteral("ScriptError"), error);
            }
        }
    }
    // Cleared only after the scope has closed, so the scope's end still counts as painting.
    painting_ = false;
    ReloadIfAsked();
}

void SkinHost::EraseBackground()
{
    const QSize client = dialog_.ClientSize();
    canvas_.FillRect(SkinRect{0, 0, client.width(), client.height()}, backgroundColor_);
    // The picture is stretched over the whole client area, whatever its own size; with no picture
    // the plain fill stays.
    const QSize picture = canvas_.ImageSize(SkinCanvas::kBackgroundImage);
    if (!picture.isEmpty())
        canvas_.DrawImage(SkinCanvas::kBackgroundImage, SkinRect{0, 0, picture.width(), picture.height()},
                          SkinRect{0, 0, client.width(), client.height()});
}

bool SkinHost::KeyDown(const QString &keyName)
{
    SkinLock lock;
    if (!lua_ || !scriptRan_)
        return false;
    // Starts at 0, so a call that leaves it unset reports the key as not consumed; only a positive
    // result counts.
    double result = 0;
    {
        ScriptScope scope(*this);
        PushScriptState();
        QString error;
        if (lua_->Call("OnKeyDown", keyName, result, error) == CLuaState::CallResult::Failed)
            NoteIgnoredError("OnKeyDown", error);
    }
    ReloadIfAsked();
    return result > 0;
}

void SkinHost::StartAnimation()
{
    animation_.start();
}

void SkinHost::StopAnimation()
{
    SkinLock lock;
    animation_.stop();
}

void SkinHost::AnimationStep()
{
    SkinLock lock;
    // Not inside another call into the script: a message box it opened keeps the timer
    // running.
    if (!lua_ || !scriptRan_ || depth_ > 0)
        return;
    // An exception from the step stops the animation until the next StartAnimation, and tells the
    // learner.
    try {
        ScriptScope scope(*this);
        PushScriptState();
        QString error;
        if (lua_->Call("OnTimer", error) == CLuaState::CallResult::Failed) {
            NoteIgnoredError("OnTimer", error);
            // Every step would freeze the dialog again.
            if (lua_->RanTooLong())
                animation_.stop();
        }
    } catch (const std::exception &) {
        animation_.stop();
        ShowMessage(kAppCaption, QStringLiteral("アニメーション処理で不具合が発生しました"));
    }
    ReloadIfAsked();
}

bool SkinHost::SaveUserVars(QSize dialogSize)
{
    SkinLock lock;
    // Nothing is saved before a skin has been loaded.
    if (skinPath_.isEmpty())
        return false;
    const SkinHostSettings settings = dialog_.HostSettings();
    // The size stays in userVars_, so a later ApplyDesignSteps of the same host uses it.
    userVars_.dialogWidth = dialogSize.width();
    userVars_.dialogHeight = dialogSize.height();
    return userVars_.Save(settings.skinUserFilePath, settings.learnerName, GetPathFileName(skinPath_));
}

void SkinHost::RunSkinFile(const QString &requested)
{
    const QString path = SkinPathResolver::Resolve(SkinFolder(), requested);
    QString error;
    // A name the resolver rejects gives an empty path and the same message as a file that cannot
    // be opened; the message names the file the script asked for.
    const CLuaState::FileResult result =
        path.isEmpty() ? CLuaState::FileResult::CannotOpen : lua_->DoFile(path, error);
    if (result == CLuaState::FileResult::CannotOpen)
        ShowMessage(QStringLiteral("ZEL DoFile"),
                    QStringLiteral("スキンファイル ") + requested + QStringLiteral(" が開けませんでした"));
    else if (result == CLuaState::FileResult::Failed)
        ShowMessage(QStringLiteral("ZEL-Lua"), error);
}

void SkinHost::PushScriptState()
{
    // The snapshot is kept in state_, so the ZEL functions read, through State(), the same values
    // the fields were written from.
    state_ = dialog_.CurrentState();
    SkinScriptFields::FromState(state_).WriteTo(*lua_);
}

// A skin author finds these on the standard error; the learner is not troubled with them.
void SkinHost::NoteIgnoredError(const char *function, const QString &error)
{
    const QString name = QString::fromLatin1(function);
    // Each callback is noted once per loaded skin, and its later errors are dropped.
    if (notedFunctions_.contains(name))
        return;
    notedFunctions_.insert(name);
    ignoredErrors_ << name + QStringLiteral(": ") + error;
    TraceErrorPrintf("skin %s: %s\n", function, error.toUtf8().constData());
}
