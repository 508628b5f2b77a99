// Times the question list and the search as the learner meets them, on the offscreen
// platform: the listing text of a whole set at its best-fit spacing, the list window shown
// with that listing in it, and the search for "school" until its last row is shown. Each
// beside the sqlite3 shell reading the same columns from the same file. Given more than
// one fixture, it ends with how the list and the search grow with the set.

#include "BenchTiming.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "tools/CQuestionListDlg.h"
#include "tools/CSearchDlg.h"
#include "tools/QuestionContextMenuPort.h"
#include "tools/QuestionListing.h"
#include "tools/WebDictList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTableWidget>

#include <cstdio>
#include <vector>

using namespace sqliteplus;

namespace {

const QString kSearchText = QStringLiteral("school");

// Nothing to speak or look up while timing.
class SilentPort : public QuestionContextMenuPort
{
public:
    bool SpeechAvailable() const override { return false; }
    void AutoSpeak(const QString &) override {}
    void StopAllSounds() override {}
    const WebDictList &WebDicts() const override { return dicts_; }
    void OpenWebDict(const QString &, int) override {}

private:
    WebDictList dicts_;
};

struct Figures
{
    size_t questions = 0;
    int lines = 0;
    int rows = 0;
    double listing = 0, listingShell = 0;
    double window = 0;
    double search = 0, searchShell = 0;
};

void Report(const char *what, double model, double shell, double goal)
{
    std::printf("%-40s program %7.3f s  sqlite3 shell %7.3f s  ratio %6.2f (goal <= %g)\n", what, model, shell,
                model / shell, goal);
}

Figures Measure(const QString &path)
{
    Connection connection;
    connection.Open(path);
    StatementPtr h = NewStatement(connection);
    const int sid = zdb3::GetSectionIdByPath(h, QStringLiteral("ベンチマーク/十万問"));
    std::vector<int> qids;
    if (sid < 0 || !zdb3::GetSectionQuestionIds(h, qids, sid))
        throw QStringLiteral("no benchmark set in %1").arg(path);
    Figures f;
    f.questions = qids.size();
    SilentPort port;
    QuietStandardOutput quiet;

    f.listing = BestSeconds([&] {
        QuestionListing listing;
        listing.Load(qids, h);
        listing.Layout(listing.FitWidth(), true);
        f.lines = listing.LineCount();
        if (listing.Text().size() == 0) // every line's text made
            throw QStringLiteral("an empty listing");

    });
    f.listingShell = ShellSeconds(path, QStringLiteral("SELECT q.question, q.answer FROM section s LEFT JOIN question q"
                                                       " ON q.qid = s.qid WHERE s.sid = %1 ORDER BY s.rowid")
                                            .arg(sid));

    f.window = BestSeconds([&] {
        CQuestionListDlg dialog(h, qids, QStringLiteral("十万問"), port, QString());
        dialog.show();
        dialog.grab(); // painted as the screen would get it
        if (dialog.LineCount() != f.lines)
            throw QStringLiteral("the list window shows %1 lines, the listing %2").arg(dialog.LineCount()).arg(f.lines);
    });

    f.search = BestSeconds([&] {
        CSearchDlg search(h, port, QString());
        search.SetSearchText(kSearchText);
        search.OnSearch();
        const QDeadlineTimer deadline(60000);
        while (search.IsFilling() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        f.rows = search.Results()->rowCount();
    });
    f.searchShell = ShellSeconds(path, QStringLiteral("SELECT qid, answer, question FROM question WHERE answer GLOB"
                                                      " '%1*' ORDER BY answer LIMIT 105")
                                           .arg(kSearchText));
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zel_bench_question_tools <fixture database> [larger fixtures...]\n");
        return 2;
    }
    try {
        std::vector<Figures> all;
        for (int i = 1; i < argc; ++i)
            all.push_back(Measure(QString::fromLocal8Bit(argv[i])));
        const Figures &f = all.front();
        std::printf("question list and search on %zu questions (%d lines, %d rows found)\n", f.questions, f.lines,
                    f.rows);
        Report("question list: the listing text", f.listing, f.listingShell, 2);
        Report("question list: the window filled", f.window, f.listingShell, 3);
        Report("search to its last row", f.search, f.searchShell, 2);
        if (all.size() > 1) {
            // "x": the cost beside the first set's, where linear growth gives the ratio of the sizes.
            std::printf("%12s %12s %12s %12s %12s %12s\n", "questions", "listing s", "window s", "search s",
                        "listing x", "window x");
            for (const Figures &g : all)
                std::printf("%12zu %12.3f %12.3f %12.3f %12.2f %12.2f\n", g.questions, g.listing, g.window, g.search,
                            g.listing / f.listing, g.window / f.window);
        }
        return 0;
    } catch (const SqliteException &e) {
        std::fprintf(stderr, "%s : %s\n", e.what(), qPrintable(e.Message()));
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
