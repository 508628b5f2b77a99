// Deep and wide trees: a chain of folders N deep (a set with one question at the bottom)
// shown in the study program's and the editor's tree, counted, exported, its deepest set's
// path built, and deleted whole; then the imports of hostile exchange files, each in its own
// process so that its peak memory is its own.
//
//   zel_bench_deep_tree chain N...          the chain steps at each depth, seconds each
//   zel_bench_deep_tree import-deep N       a file N folders deep (refused, nothing written)
//   zel_bench_deep_tree import-sets N       a file of N empty sets in one folder
//   zel_bench_deep_tree import-value MB     a file with one value of MB megabytes
//
// Each import prints its result, its time and the process's peak resident memory. The times
// of the chain steps grow with N (linear) where the walks are linear.

#include "BenchMemory.h"
#include "BenchTiming.h"
#include "DeepTreeChain.h"
#include "db/zdb3/ElementTree.h"
#include "editor/exchange/CDbXmlImporter.h"
#include "editor/exchange/CDbXmlWriter.h"
#include "editor/window/CMyFolderTreeCtrl.h"
#include "tools/CFolderTreeCtrl.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int Chain(const QStringList &depths)
{
    QTemporaryDir dir;
    std::fprintf(FigureStream(), "%8s %10s %10s %10s %10s %10s %10s  (seconds)\n", "depth", "study-tree", "editor-tree", "count",
                "path", "export", "delete");
    for (const QString &text : depths) {
        const int depth = text.toInt();
        DeepTreeDatabase db(dir.filePath(QStringLiteral("chain%1.zeldb7").arg(depth)));
        MakeDeepChain(db.handle, depth, zdb3::kEditorSectionType);
        CFolderTreeCtrl studyTree;
        CMyFolderTreeCtrl editorTree;
        std::vector<int> below;
        QString path;
        const QString file = dir.filePath(QStringLiteral("chain%1.zeldb7x").arg(depth));
        bool exported = false, deleted = false;
        double study = 0, editor = 0, count = 0, walkUp = 0, exporting = 0, deleting = 0;
        {
            study = OnceSeconds([&] { studyTree.Fill(db.handle); });
            editor = OnceSeconds([&] { editorTree.Refill(db.handle); });
            count = OnceSeconds([&] { zdb3::Folder(db.handle, 0).CollectDescendants(below, 0); });
            walkUp = OnceSeconds([&] { zdb3::GetElementPath(db.handle, path, depth + 1); });
            exporting = OnceSeconds([&] { exported = CDbXmlWriter(db.handle).Write(1, file); });
            deleting = OnceSeconds([&] { deleted = zdb3::DeleteElementWhole(db.handle, 1); });
        }
        std::fprintf(FigureStream(), "%8d %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f\n", depth, study, editor, count, walkUp, exporting,
                    deleting);
        std::fprintf(FigureStream(), "         %zu below the root, path of %lld characters, export %s (%lld bytes), delete %s, "
                    "%d elements left\n",
                    below.size(), qlonglong(path.size()), exported ? "written" : "FAILED",
                    qlonglong(QFileInfo(file).size()), deleted ? "done" : "FAILED", db.Count("element_info"));
    }
    return 0;
}

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<zel-db>\n <version>1.0</version>\n";

QByteArray Info(const QByteArray &name)
{
    return "<element-info><name>" + name + "</name><author></author><writer></writer><description></description>"
           "<ctime>0</ctime><utime>0</utime></element-info>\n";
}

int Import(const QString &kind, int n)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("hostile.zeldb7x"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(kHead);
        if (kind == QLatin1String("import-deep")) {
            for (int i = 0; i < n; ++i)
                out.write("<folder>" + Info("d" + QByteArray::number(i)));
            for (int i = 0; i < n; ++i)
                out.write("</folder>");
        } else if (kind == QLatin1String("import-sets")) {
            out.write("<folder>" + Info("sets"));
            for (int i = 0; i < n; ++i)
                out.write("<section>" + Info("set") + "</section>\n");
            out.write("</folder>\n");
        } else {
            out.write("<section>" + Info("big") + "<problem><answer>");
            const QByteArray megabyte(1 << 20, 'x');
            for (int i = 0; i < n; ++i)
                out.write(megabyte);
            out.write("</answer></problem></section>\n");
        }
        out.write("</zel-db>\n");
    }
    DeepTreeDatabase db(dir.filePath(QStringLiteral("import.zeldb7")));
    const int before = db.Count("element_info");
    const double fileMb = double(QFileInfo(file).size()) / (1 << 20);
    const double startMb = OwnPeakMegabytes();
    CDbXmlImporter importer(db.handle, 0);
    bool imported = false;
    const double seconds = OnceSeconds([&] { imported = importer.ImportFile(file); });
    std::fprintf(FigureStream(), "%s %d: file %.1f MB, %s in %.3f s, peak memory %.0f MB (%.0f MB before the import), elements %d -> %d\n",
                qPrintable(kind), n, fileMb, imported ? "imported" : "refused", seconds, OwnPeakMegabytes(), startMb, before,
                db.Count("element_info"));
    if (!imported)
        std::fprintf(FigureStream(), "  message: %s\n", qPrintable(importer.ErrorText()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    StartFigureOutput();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.value(0) == QLatin1String("chain") && args.size() > 1)
            return Chain(args.mid(1));
        if (args.value(0).startsWith(QLatin1String("import-")) && args.size() == 2)
            return Import(args[0], args[1].toInt());
    } catch (const QString &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e));
        return 1;
    }
    std::fprintf(stderr, "usage: zel_bench_deep_tree chain N... | import-deep N | import-sets N | import-value MB\n");
    return 2;
}
