#include "browser/CSimpleBrowserDlg.h"
#include "platform/JapaneseFontPreference.h"
#include "platform/QtJapaneseTranslation.h"
#include "tools/SimpleBrowserLink.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

// ZelBrowser <left> <top> <right> <bottom> <address>: the web dictionary's browser window,
// started by the study program, and the programs' manual where the desktop has no browser. Further addresses come one per line on the standard input;
// its end closes the window. The window's rectangle goes to the standard output after
// every move and size change. Closing the window ends the program.
int main(int argc, char **argv)
{
    // The web engine draws its pages through a context shared with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    JapaneseFontPreference::Install();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEL7"));
    QtJapaneseTranslation::Install();
    BrowserWindowRect place;
    QString address;
    if (!SimpleBrowserLink::ReadArguments(QCoreApplication::arguments().mid(1), place, address)) {
        std::fprintf(stderr, "usage: ZelBrowser <left> <top> <right> <bottom> <address>\n");
        return 2;
    }

    CSimpleBrowserDlg dialog;
    QObject::connect(&dialog, &CSimpleBrowserDlg::CurrentRectChanged, [&dialog] {
        const QByteArray line = SimpleBrowserLink::RectLine(dialog.CurrentRect());
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
    });
    QObject::connect(&dialog, &QDialog::finished, &application, &QCoreApplication::quit);

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read <= 0) { // the study program closed the window, or went
            input.setEnabled(false);
            dialog.close();
            return;
        }
        pending.append(buffer, qsizetype(read));
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            dialog.SetAddress(QString::fromUtf8(pending.left(end)));
            dialog.OnGo();
            // The page asked for must be seen, also when the asking window covered this one
            // or it was minimised; the keyboard stays where the learner works.
            dialog.setWindowState(dialog.windowState() & ~Qt::WindowMinimized);
            dialog.raise();
        }
    });

    dialog.SetInitialRect(place);
    dialog.SetAddress(address);
    dialog.show();
    return application.exec();
}
