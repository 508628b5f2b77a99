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

#include <algorithm>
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

// How the list and the search grow from one set to a larger one: no faster than the set,
// with room for a busy machine's noise.
void ReportGrowth(const Figures &smaller, const Figures &larger)
{
    const double sizes = double(larger.questions) / double(smaller.questions);
    const double listing = larger.listing / smaller.listing;
    const double window = larger.window / smaller.window;
    const double search = larger.search / smaller.search;
    const double most = 1.5 * sizes;
    ReportFigure(QStringLiteral("growth from %1 to %2 questions").arg(smaller.questions).arg(larger.questions),
                 QStringLiteral("listing x%1  window x%2  search x%3")
                     .arg(listing, 0, 'f', 2)
                     .arg(window, 0, 'f', 2)
                     .arg(search, 0, 'f', 2),
                 QStringLiteral("each <= x%1, the set grew x%2").arg(most, 0, 'f', 1).arg(sizes, 0, 'f', 1),
                 listing <= most && window <= most && search <= most);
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
    StartFigureOutput();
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
        ReportRows(QStringLiteral("question list: the listing text"), f.questions, f.listing, f.listingShell,
                   "program");
        ReportRows(QStringLiteral("question list: the window filled"), f.questions, f.window, f.listingShell,
                   "program", 3);
        ReportRows(QStringLiteral("search for \"%1\" to its last row").arg(kSearchText), size_t(f.rows), f.search,
                   f.searchShell, "program");
        std::sort(all.begin(), all.end(), [](const Figures &a, const Figures &b) { return a.questions < b.questions; });
        for (size_t i = 1; i < all.size(); ++i)
            ReportGrowth(all[i - 1], all[i]);
        return 0;
    } catch (const SqliteException &e) {
        std::fprintf(stderr, "%s : %s\n", e.what(), qPrintable(e.Message()));
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
