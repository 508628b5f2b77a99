// The study program's set chooser over a chain of folders N deep, as the main window opens
// it: with the current set (the one at the bottom of the chain) to preselect. Then the top
// folder is selected and deleted whole through the delete button, with the learner's "yes"
// given to the warning.
//
//   zel_bench_deep_chooser N...     seconds at each depth: open, delete

#include "BenchTiming.h"
#include "DeepTreeChain.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "db/zdb3/ElementTree.h"
#include "tools/CFolderTreeCtrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Says yes to the next message box as soon as it is shown.
void AnswerYes()
{
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
        box->button(QMessageBox::Yes)->click();
    else
        QTimer::singleShot(1, AnswerYes);
}

int Chain(const QStringList &depths)
{
    QTemporaryDir dir;
    std::fprintf(FigureStream(), "%8s %10s %10s  (seconds)\n", "depth", "open", "delete");
    for (const QString &text : depths) {
        const int depth = text.toInt();
        DeepTreeDatabase db(dir.filePath(QStringLiteral("chain%1.zeldb7").arg(depth)));
        MakeDeepChain(db.handle, depth, zdb3::kProgramSectionType);
        QString bottomPath;
        zdb3::GetElementPath(db.handle, bottomPath, depth + 1);
        double opening = 0, deleting = 0;
        {
            std::unique_ptr<CSelectSectionDlg> dialog;
            opening = OnceSeconds([&] {
                dialog = std::make_unique<CSelectSectionDlg>(db.handle);
                dialog->SetElement(bottomPath, depth + 1);
                dialog->show();
                QApplication::processEvents();
            });
            dialog->findChild<QTreeWidget *>()->setCurrentItem(nullptr);
            if (!dialog->findChild<CFolderTreeCtrl *>()->SelectByData(1))
                throw QStringLiteral("the top folder is not in the tree");
            QTimer::singleShot(0, AnswerYes);
            deleting = OnceSeconds([&] {
                dialog->DeleteSelected();
                QApplication::processEvents();
            });
        }
        std::fprintf(FigureStream(), "%8d %10.3f %10.3f   %d elements left\n", depth, opening, deleting,
                     db.Count("element_info"));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    StartFigureOutput();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: zel_bench_deep_chooser N...\n");
        return 2;
    }
    try {
        return Chain(args);
    } catch (const QString &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e));
        return 1;
    }
}
