// Opens the benchmark set in the editor's document and grid: the row list, and the first
// screen of cells painted, each beside the sqlite3 shell reading the same rows.

#include "BenchTiming.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/ElementTree.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/document/EditorDocPort.h"
#include "editor/document/QuestionGridModel.h"

#include <QApplication>
#include <QTableView>

#include <cstdio>

namespace {

const QString kSetPath = QStringLiteral("ベンチマーク/十万問");
constexpr int kScreenRows = 40;

class QuietPort : public EditorDocPort
{
public:
    void ShowMessage(const QString &text, const QString &) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    QString StatusText() const override { return {}; }
    void SetStatusText(const QString &) override {}
    void AddToRecentList(int) override {}
    SaveAnswer AskSave(const QString &) override { return SaveAnswer::No; }
};

} // namespace

int main(int argc, char **argv)
{
    StartFigureOutput();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zel_bench_editor_open <fixture database>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    sqliteplus::Connection connection;
    connection.Open(path);
    const int sid = zdb3::GetElementIdByPath(sqliteplus::NewStatement(connection), 0, kSetPath);
    if (sid <= 0) {
        std::fprintf(stderr, "no benchmark set in %s\n", qPrintable(path));
        return 1;
    }
    QuietPort port;

    size_t rows = 0;
    const double open = BestSeconds([&] {
        CZelEditorDoc doc(connection, port);
        doc.OnOpenDocument(QString::number(sid));
        rows = doc.qid_table.size();
    });
    const double openShell =
        ShellSeconds(path, QStringLiteral("SELECT qid FROM section WHERE sid = %1 ORDER BY rowid").arg(sid));
    ReportRows("open: the row list", rows, open, openShell, "editor");

    const double screen = BestSeconds([&] {
        CZelEditorDoc doc(connection, port);
        doc.OnOpenDocument(QString::number(sid));
        QuestionGridModel model(doc);
        QTableView view;
        view.resize(1000, 700);
        view.setModel(&model);
        view.show();
        QApplication::processEvents(); // the first screen painted
        for (int r = 0; r < kScreenRows; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                model.data(model.index(r, c), Qt::DisplayRole);
    });
    const double screenShell = ShellSeconds(
        path, QStringLiteral("SELECT qid FROM section WHERE sid = %1 ORDER BY rowid; SELECT q.* FROM question q WHERE "
                             "q.qid IN (SELECT qid FROM section WHERE sid = %1 ORDER BY rowid LIMIT %2)")
                  .arg(sid)
                  .arg(kScreenRows));
    ReportRows("open: first screen in the grid", rows, screen, screenShell, "editor");
    return 0;
}
