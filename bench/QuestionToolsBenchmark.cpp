// Times the question list and the search as the learner meets them, on the offscreen
// platform: the listing text of a whole set at its best-fit spacing, the list window shown
// with that listing in it, and the search for "school" until its last row is shown. Each
// beside the sqlite3 shell reading the same columns from the same file. Given more than
// one fixture, it ends with how the list and the search grow with the set.
//
// With --large 1,4,16 first, it also shows the list of a set holding one question of that
// many megabytes, in many lines and in one line, each in a process of its own so that its
// memory is its own: how soon the list is painted, the longest stall of a repaint, the
// highest memory, the question read again as after an edit, and the text export of the set,
// timed beside the shell (a figure without a goal) and through its window (the longest
// stall while the worker writes); the question edit dialog opened on it from the list until
// it is painted, the longest stall meanwhile, and its OK storing it; how the export grows
// with the question closes it.

#include "BenchMemory.h"
#include "BenchTiming.h"
#include "UiTickGap.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/Schema.h"
#include "platform/ControlIds.h"
#include "tests/support/ModelRows.h"
#include "tools/CQuestionExportDlg.h"
#include "tools/CQuestionListDlg.h"
#include "tools/CSearchDlg.h"
#include "tools/CTransEditDlg.h"
#include "tools/QuestionContextMenuPort.h"
#include "tools/QuestionExport.h"
#include "tools/QuestionListing.h"
#include "tools/UniformLineView.h"
#include "tools/WebDictList.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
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

// The set of one large question among ten small ones. Exported, each small question is padded
// to the large one's width (the fit width): the file grows with both.
constexpr int kLargeSetId = 5;
constexpr int kLargeQid = 1000050;
constexpr int kSmallQuestions = 10;
// The goals of a list holding the large question.
constexpr double kShownGoalSeconds = 1.0;
constexpr double kStallGoalMs = 100;
constexpr double kMemoryGoalMb = 200;
constexpr int kRepaints = 5;

// A question of megabytes bytes: lines of some thirty characters, or one line.
QString LargeQuestion(int megabytes, bool manyLines)
{
    const qsizetype bytes = qsizetype(megabytes) * 1024 * 1024;
    QString text;
    text.reserve(bytes);
    for (int line = 0; text.size() < bytes; ++line)
        text += manyLines ? QStringLiteral("line %1 of a large question\r\n").arg(line, 7, 10, QLatin1Char('0'))
                          : QStringLiteral("words of a large question ");
    text.truncate(bytes);
    return text;
}

QString MakeLargeDatabase(const QString &folder, int megabytes, bool manyLines)
{
    const QString path = folder + QStringLiteral("/large-%1-%2.zeldb7").arg(megabytes).arg(manyLines ? "lines" : "line");
    Connection connection;
    connection.Open(path, Connection::kOpenCreate);
    const StatementPtr h = NewStatement(connection);
    bool made = zdb3::CreateBaseTables(h) && modelrows::AddFolder(h, 4, QStringLiteral("F")) == 4
        && modelrows::AddSet(h, kLargeSetId, QStringLiteral("S"), 4) == kLargeSetId;
    for (int i = 0; made && i < kSmallQuestions; ++i) {
        made = modelrows::AddQuestion(h, modelrows::Question(kLargeQid + 1 + i, QStringLiteral("問 %1").arg(i),
                                                             QStringLiteral("answer %1").arg(i)),
                                      kLargeSetId);
        if (made && i == kSmallQuestions / 2)
            made = modelrows::AddQuestion(
                h, modelrows::Question(kLargeQid, LargeQuestion(megabytes, manyLines), QStringLiteral("large")),
                kLargeSetId);
    }
    if (!made)
        throw QStringLiteral("cannot make the database %1").arg(path);
    return path;
}

// The longest stall of the UI thread from the action's start until done() holds; a message
// box that opens meanwhile is closed as a learner would.
double LongestStallMs(const std::function<void()> &action, const std::function<bool()> &done)
{
    UiTickGap gap([] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    gap.Start();
    action();
    const QDeadlineTimer deadline(600000);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    gap.Stop();
    return gap.LongestMs();
}

struct EditFigures
{
    double opened = 0; // seconds until the dialog is painted
    double stall = 0;  // the longest stall of the window's thread meanwhile, ms
    double stored = 0; // seconds from OK until stored
};

// The question edit dialog opened on the large question as the list opens it, painted, and
// OK pressed at once: the question must be stored as it was.
EditFigures MeasureEdit(const StatementPtr &h)
{
    EditFigures f;
    const QString before = zdb3::LoadQuestion(h, kLargeQid).GetQuestion(0);
    zdb3::Question question = zdb3::LoadQuestion(h, kLargeQid);
    QElapsedTimer clock;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<CTransEditDlg *>(QApplication::activeModalWidget());
        if (!dialog || f.opened > 0)
            return;
        dialog->grab();
        f.opened = double(clock.nsecsElapsed()) / 1e9;
        ControlIds::FindAs<QAbstractButton>(dialog, CTransEditDlg::IDOK_BUTTON)->click();
    });
    CTransEditDlg::EditOutcome outcome = CTransEditDlg::EditOutcome::Cancelled;
    const double stallUntilClosed = LongestStallMs(
        [&] {
            clock.start();
            look.start(1);
            outcome = CTransEditDlg::EditAndSave(question, QString(), nullptr);
        },
        [] { return true; });
    f.stored = double(clock.nsecsElapsed()) / 1e9 - f.opened;
    f.stall = stallUntilClosed;
    if (outcome != CTransEditDlg::EditOutcome::Saved || zdb3::LoadQuestion(h, kLargeQid).GetQuestion(0) != before)
        throw QStringLiteral("the edit dialog did not store the large question whole");
    return f;
}

// In a process of its own: the list, the export and the edit dialog of the large set, as
// numbers on one line.
int MeasureLargeCase(const QString &path)
{
    Connection connection;
    connection.Open(path);
    const StatementPtr h = NewStatement(connection);
    std::vector<int> qids;
    if (!zdb3::GetSectionQuestionIds(h, qids, kLargeSetId))
        throw QStringLiteral("no large set in %1").arg(path);
    SilentPort port;
    double shown = 0;
    double repaint = 0;
    {
        CQuestionListDlg dialog(h, qids, QStringLiteral("S"), port, QString());
        shown = OnceSeconds([&] {
            dialog.show();
            dialog.grab();
        });
        QWidget *lines = dialog.List()->viewport();
        repaint = LongestStallMs(
            [&] {
                for (int i = 0; i < kRepaints; ++i) {
                    lines->repaint();
                    QApplication::processEvents();
                }
            },
            [] { return true; });
    }
    const double memory = OwnPeakMegabytes();
    // What the list does after OK in the edit dialog: the question read again, the widest
    // line found again.
    QuestionListing listing;
    listing.Load(qids, h);
    listing.Layout(std::min(listing.FitWidth(), CQuestionListDlg::kMaxSpacing), true);
    const double reread = OnceSeconds([&] {
        listing.Renew(zdb3::LoadQuestion(h, kLargeQid));
        if (listing.WidestLineRow() < 0)
            throw QStringLiteral("the large question was not read again");
    });

    QTemporaryDir out;
    const double exported = BestSeconds([&] {
        if (!QuestionExport::Export(h, QuestionExport::Format::Text, kLargeSetId, qids, out.filePath("plain.txt")).ok)
            throw QStringLiteral("the export failed");
    });
    CQuestionExportDlg dialog(h, kLargeSetId, QStringLiteral("S"), QuestionExportPort());
    dialog.SetDefaultFolder(out.path());
    ControlIds::FindAs<QRadioButton>(&dialog, CQuestionExportDlg::IDC_ALL_QUESTIONS)->setChecked(true);
    dialog.show();
    const double exportStall = LongestStallMs([&] { dialog.accept(); }, [&] { return !dialog.IsExporting(); });
    if (!QFileInfo::exists(dialog.OutputPath()))
        throw QStringLiteral("the export window wrote nothing");
    const double fileMb = double(QFileInfo(out.filePath("plain.txt")).size()) / (1024 * 1024);
    const EditFigures edit = MeasureEdit(h);
    std::fprintf(FigureStream(), "%f %f %f %f %f %f %f %f %f %f\n", shown, repaint, memory, reread, exported, exportStall,
                 fileMb, edit.opened, edit.stall, edit.stored);
    return 0;
}

struct LargeFigures
{
    int megabytes = 0;
    bool manyLines = false;
    double shown = 0, repaint = 0, memory = 0, reread = 0, exported = 0, exportStall = 0, fileMb = 0, shell = 0;
    double editOpened = 0, editStall = 0, editStored = 0;
};

LargeFigures MeasureLarge(const QString &self, const QString &folder, int megabytes, bool manyLines)
{
    LargeFigures f;
    f.megabytes = megabytes;
    f.manyLines = manyLines;
    const QString path = MakeLargeDatabase(folder, megabytes, manyLines);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {QStringLiteral("--large-case"), path});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        throw QStringLiteral("the large case %1 failed").arg(path);
    const QList<QByteArray> numbers = child.readAllStandardOutput().trimmed().split(' ');
    if (numbers.size() != 10)
        throw QStringLiteral("the large case %1 told nothing").arg(path);
    f.shown = numbers[0].toDouble();
    f.repaint = numbers[1].toDouble();
    f.memory = numbers[2].toDouble();
    f.reread = numbers[3].toDouble();
    f.exported = numbers[4].toDouble();
    f.exportStall = numbers[5].toDouble();
    f.fileMb = numbers[6].toDouble();
    f.editOpened = numbers[7].toDouble();
    f.editStall = numbers[8].toDouble();
    f.editStored = numbers[9].toDouble();
    f.shell = ShellSeconds(path, QStringLiteral("SELECT q.question, q.answer FROM section s LEFT JOIN question q"
                                                " ON q.qid = s.qid WHERE s.sid = %1 ORDER BY s.rowid")
                                     .arg(kLargeSetId));
    QFile::remove(path);
    return f;
}

void ReportLarge(const LargeFigures &f)
{
    const QString what = QStringLiteral("list, a %1 MB question in %2").arg(f.megabytes).arg(f.manyLines ? "many lines" : "one line");
    ReportAtMost(what + QStringLiteral(": shown"), f.shown, kShownGoalSeconds, QStringLiteral("s"));
    ReportAtMost(what + QStringLiteral(": repaint stall"), f.repaint, kStallGoalMs, QStringLiteral("ms"), 1);
    ReportAtMost(what + QStringLiteral(": memory"), f.memory, kMemoryGoalMb, QStringLiteral("MB"), 1);
    ReportAtMost(what + QStringLiteral(": read again"), f.reread, kShownGoalSeconds, QStringLiteral("s"));
    const QString exported = QStringLiteral("export, a %1 MB question in %2").arg(f.megabytes).arg(f.manyLines ? "many lines" : "one line");
    // The file holds every line padded to the widest question text: with one line of many
    // megabytes, each small question's line is as long.
    std::fprintf(FigureStream(), "%-44s program %7.3f s  sqlite3 shell %7.3f s  ratio %6.2f  file %.0f MB\n",
                 exported.toUtf8().constData(), f.exported, f.shell, f.exported / f.shell, f.fileMb);
    std::fflush(FigureStream());
    ReportAtMost(exported + QStringLiteral(": window stall"), f.exportStall, kStallGoalMs, QStringLiteral("ms"), 1);
    const QString edited = QStringLiteral("edit dialog, a %1 MB question in %2").arg(f.megabytes).arg(f.manyLines ? "many lines" : "one line");
    ReportAtMost(edited + QStringLiteral(": opened"), f.editOpened, kShownGoalSeconds, QStringLiteral("s"));
    ReportAtMost(edited + QStringLiteral(": longest stall to OK"), f.editStall, kStallGoalMs * 10, QStringLiteral("ms"), 1);
    ReportAtMost(edited + QStringLiteral(": OK stored"), f.editStored, kShownGoalSeconds, QStringLiteral("s"));
}

// The export grows no faster than its question, with room for a busy machine's noise.
void ReportLargeGrowth(const LargeFigures &smaller, const LargeFigures &larger)
{
    const double sizes = double(larger.megabytes) / double(smaller.megabytes);
    const double grew = larger.exported / smaller.exported;
    const double most = 1.5 * sizes;
    ReportFigure(QStringLiteral("export growth from %1 to %2 MB, %3")
                     .arg(smaller.megabytes)
                     .arg(larger.megabytes)
                     .arg(larger.manyLines ? "many lines" : "one line"),
                 QStringLiteral("x%1").arg(grew, 0, 'f', 2),
                 QStringLiteral("<= x%1, the question grew x%2").arg(most, 0, 'f', 1).arg(sizes, 0, 'f', 1),
                 grew <= most);
}

void MeasureAllLarge(const QString &self, const QString &sizes)
{
    QTemporaryDir folder;
    for (const bool manyLines : {true, false}) {
        std::vector<LargeFigures> all;
        for (const QString &size : sizes.split(u',')) {
            all.push_back(MeasureLarge(self, folder.path(), size.toInt(), manyLines));
            ReportLarge(all.back());
        }
        for (size_t i = 1; i < all.size(); ++i)
            ReportLargeGrowth(all.front(), all[i]);
    }
}

} // namespace

int main(int argc, char **argv)
{
    StartFigureOutput();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    try {
        if (arguments.size() == 2 && arguments[0] == QLatin1String("--large-case"))
            return MeasureLargeCase(arguments[1]);
        QString largeSizes;
        if (arguments.size() >= 2 && arguments[0] == QLatin1String("--large")) {
            largeSizes = arguments[1];
            arguments = arguments.mid(2);
        }
        if (arguments.isEmpty()) {
            std::fprintf(stderr, "usage: zel_bench_question_tools [--large 1,4,16] <fixture database> [larger fixtures...]\n");
            return 2;
        }
        std::vector<Figures> all;
        for (const QString &path : arguments)
            all.push_back(Measure(path));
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
        if (!largeSizes.isEmpty())
            MeasureAllLarge(app.applicationFilePath(), largeSizes);
        return 0;
    } catch (const SqliteException &e) {
        std::fprintf(stderr, "%s : %s\n", e.what(), qPrintable(e.Message()));
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
