// Times one paint of the study window by the installed standard skin: the background laid
// anew with the script's OnUpdate (a paint after the run changed), OnUpdate alone over the
// back buffer (a paint that only uncovers, or shows what the animation drew), and showing
// the buffer on the window. The window paints at most once an animation step (30 ms), so
// each figure is given beside that step as well.

#include "BenchTiming.h"
#include "study/skin/QPainterSkinCanvas.h"
#include "study/skin/SkinDialogPort.h"
#include "study/skin/SkinHost.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kPaints = 200;
const QSize kWindow(700, 640);

// The study window as the host sees it, with nothing on it but the back buffer.
class BenchDialog : public SkinDialogPort
{
public:
    SkinHostSettings settings;
    SkinDialogState state;

    SkinHostSettings HostSettings() const override { return settings; }
    SkinDialogState CurrentState() const override { return state; }
    QSize WindowSize() const override { return kWindow; }
    QSize ClientSize() const override { return kWindow; }
    bool IsShiftDown() const override { return false; }
    bool IsControlDown() const override { return false; }
    void UseSkinLayout(bool) override {}
    void ResizeWindow(QSize) override {}
    void SetCaption(const QString &) override {}
    void RestoreCaption() override {}
    void LoadPronunciationSymbols() override {}
    void RefreshTexts() override {}
    void AskForSkinFile() override {}
    void PresentCanvas() override {}
    void MoveControl(int, const SkinRect &) override {}
    void ShowControl(int, Show) override {}
    void SetControlFont(int, const SkinFontSpec &) override {}
    void SetControlTextColor(int, SkinColor) override {}
    void SetControlBackColor(int, SkinColor) override {}
    void SetButtonCaption(int, const QString &) override {}
    void SpeakNextAnswer() override {}
    void PlayQuestionVoice() override {}
    void ShowMessage(const QString &caption, const QString &text) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    }
    void ShowMessageLater(const QString &caption, const QString &text) override { ShowMessage(caption, text); }
};

// A paint leaves at least half of an animation step to the rest of the window's work.
constexpr double kMostShareOfStep = 50;

void Report(const char *what, double seconds)
{
    const double msec = seconds * 1000.0 / kPaints;
    const double share = 100.0 * msec / SkinHost::kAnimationIntervalMsec;
    ReportFigure(QStringLiteral("skin: %1").arg(QLatin1String(what)),
                 QStringLiteral("%1 ms a paint  %2% of a %3 ms animation step")
                     .arg(msec, 7, 'f', 3)
                     .arg(share, 5, 'f', 1)
                     .arg(SkinHost::kAnimationIntervalMsec),
                 QStringLiteral("<= %1%").arg(kMostShareOfStep), share <= kMostShareOfStep);
}

} // namespace

int main(int argc, char **argv)
{
    StartFigureOutput();
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zel_bench_skin_paint <share folder>\n");
        return 2;
    }
    QTemporaryDir folder;
    BenchDialog dialog;
    dialog.settings.skinPath = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/skin7/default.lua");
    dialog.settings.skinUserFilePath = folder.filePath(QStringLiteral("user.ini"));
    dialog.settings.learnerName = QStringLiteral("bench");
    dialog.state.step = SkinDialogState::Reply;
    dialog.state.title = QStringLiteral("日本語を英語に訳そう！");
    dialog.state.answers = {QStringLiteral("benchmark")};
    dialog.state.corrected = {false};
    QPainterSkinCanvas canvas;
    SkinHost host(dialog, canvas);
    if (!host.LoadSkin()) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(dialog.settings.skinPath));
        return 1;
    }
    host.ApplySkinDesign();
    host.Paint();
    QImage window(kWindow, QImage::Format_ARGB32_Premultiplied);
    Report("background and OnUpdate (the run changed)", BestSeconds([&] {
               for (int i = 0; i < kPaints; ++i)
                   host.Paint();
           }));
    Report("OnUpdate over the back buffer", BestSeconds([&] {
               for (int i = 0; i < kPaints; ++i)
                   host.PaintOver();
           }));
    Report("the back buffer shown on the window", BestSeconds([&] {
               for (int i = 0; i < kPaints; ++i) {
                   QPainter painter(&window);
                   painter.drawImage(0, 0, canvas.BackBuffer());
               }
           }));
    Report("an animation step with its paint", BestSeconds([&] {
               for (int i = 0; i < kPaints; ++i) {
                   host.AnimationStep();
                   host.PaintOver();
               }
           }));
    return 0;
}
