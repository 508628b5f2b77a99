// The least a Qt program does to show a main window: the yardstick of the start-up
// benchmarks of the editor and of the study program. It writes the editor's line once its
// window is shown.

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

#include <cstdio>

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ZelEditor8"));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(1000, 700);
    window.show();
    std::fputs("main frame shown\n", stdout);
    return QApplication::exec();
}
