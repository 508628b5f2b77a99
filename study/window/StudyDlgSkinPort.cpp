#include "study/window/StudyDlgSkinPort.h"

#include "platform/ControlIds.h"
#include "study/skin/SkinFontFactory.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextEdit>
#include <QTimer>

#include <utility>

namespace {

QColor ToQColor(SkinColor color)
{
    return QColor(color.red, color.green, color.blue);
}

void ShowBox(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

StudyDlgSkinPort::StudyDlgSkinPort(QWidget &surface, StudyDlgSkinHooks hooks)
    : surface_(surface)
    , hooks_(std::move(hooks))
{
}

QWidget *StudyDlgSkinPort::Control(int id) const
{
    return ControlIds::Find(&surface_, id);
}

SkinHostSettings StudyDlgSkinPort::HostSettings() const
{
    return hooks_.settings();
}

SkinDialogState StudyDlgSkinPort::CurrentState() const
{
    return hooks_.state();
}

// The surface's size, in the same terms as ResizeWindow's below: a skin that lays itself out
// in the height it got reads it here.
QSize StudyDlgSkinPort::WindowSize() const
{
    return surface_.size();
}

QSize StudyDlgSkinPort::ClientSize() const
{
    return surface_.size();
}

bool StudyDlgSkinPort::IsShiftDown() const
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool StudyDlgSkinPort::IsControlDown() const
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void StudyDlgSkinPort::UseSkinLayout(bool skinned)
{
    hooks_.useSkinLayout(skinned);
}

// A skin's size is the size of the surface it draws on: window managers here draw their
// frames outside the window, and before the window first shows nobody knows how wide they
// are. The size kept for the learner is the same, so it comes back unchanged at the next run.
void StudyDlgSkinPort::ResizeWindow(QSize size)
{
    hooks_.resizeSurface(size, 0);
}

void StudyDlgSkinPort::ResizeWindowDownTo(QSize size, int leastHeight)
{
    hooks_.resizeSurface(size, leastHeight);
}

void StudyDlgSkinPort::SetCaption(const QString &text)
{
    if (!captionBeforeSteps_)
        captionBeforeSteps_ = surface_.window()->windowTitle();
    surface_.window()->setWindowTitle(text);
}

void StudyDlgSkinPort::RestoreCaption()
{
    if (captionBeforeSteps_)
        surface_.window()->setWindowTitle(*std::exchange(captionBeforeSteps_, std::nullopt));
}

void StudyDlgSkinPort::LoadPronunciationSymbols()
{
    hooks_.reloadPronunciationSymbols();
}

void StudyDlgSkinPort::RefreshTexts()
{
    hooks_.refreshTexts();
}

void StudyDlgSkinPort::AskForSkinFile()
{
    hooks_.askForSkinFile();
}

void StudyDlgSkinPort::PresentCanvas()
{
    hooks_.presentCanvas();
}

void StudyDlgSkinPort::MoveControl(int id, const SkinRect &rect)
{
    if (QWidget *control = Control(id))
        control->setGeometry(rect.left, rect.top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
}

void StudyDlgSkinPort::ShowControl(int id, Show how)
{
    QWidget *control = Control(id);
    if (!control)
        return;
    control->setVisible(how != Show::Hide);
    if (how == Show::Disabled)
        control->setEnabled(false);
}

void StudyDlgSkinPort::SetControlFont(int id, const SkinFontSpec &font)
{
    if (QWidget *control = Control(id))
        control->setFont(SkinFontFactory::Create(font));
}

void StudyDlgSkinPort::SetControlTextColor(int id, SkinColor color)
{
    QWidget *control = Control(id);
    if (!control)
        return;
    QPalette palette = control->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, ToQColor(color));
    control->setPalette(palette);
}

// A text control's background; the controls that let the window show through get a
// colour of their own.
void StudyDlgSkinPort::SetControlBackColor(int id, SkinColor color)
{
    QWidget *control = Control(id);
    if (!qobject_cast<QTextEdit *>(control) && !qobject_cast<QLineEdit *>(control))
        return;
    control->setStyleSheet(QStringLiteral("%1 { background: #%2; }")
                               .arg(QString::fromLatin1(control->metaObject()->className()), color.ToText()));
}

void StudyDlgSkinPort::SetButtonCaption(int id, const QString &caption)
{
    if (auto *button = qobject_cast<QAbstractButton *>(Control(id)))
        button->setText(caption);
}

void StudyDlgSkinPort::SpeakNextAnswer()
{
    hooks_.speakNextAnswer();
}

void StudyDlgSkinPort::PlayQuestionVoice()
{
    hooks_.playQuestionVoice();
}

void StudyDlgSkinPort::ShowMessage(const QString &caption, const QString &text)
{
    ShowBox(surface_.window(), caption, text);
}

void StudyDlgSkinPort::ShowMessageLater(const QString &caption, const QString &text)
{
    QPointer<QWidget> window(surface_.window());
    QTimer::singleShot(0, &surface_, [window, caption, text] {
        if (window)
            ShowBox(window, caption, text);
    });
}
