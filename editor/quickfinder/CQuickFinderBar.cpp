/*
 * Builds the quick-finder bar: a search box, an automatic-search check box and a result list that
 * shows PDIC entries first, then rows found by the database worker. A search clears the list, adds
 * the PDIC rows at once and hands the text to search_, whose Found signal appends rows only for
 * the newest generation. Activating a row lets ResultActivation decide whether the question goes
 * into the active set, reading under a short snapshot and asking the user only afterwards. The bar
 * also attaches an automatic search to the answer edit of each activated MDI window, and keeps
 * column widths and the auto-search flag in the settings.
 */
#include "editor/quickfinder/CQuickFinderBar.h"

#include "db/ReadSnapshot.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/SectionQueries.h"
#include "editor/document/CEditorSettings.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/document/QuestionRegions.h"
#include "editor/quickfinder/AnswerAutoSearch.h"
#include "editor/quickfinder/QuickFinderHost.h"
#include "editor/quickfinder/ResultActivation.h"
#include "platform/ControlIds.h"
#include "platform/InputMethodSwitch.h"
#include "platform/Trace.h"
#include "tools/DdePdicRegistry.h"
#include "tools/PlainTitleHeaderView.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Ids under which the bar's widgets are assigned through ControlIds.
constexpr int kAutoSearchId = 1049;
constexpr int kTextId = 1047;
constexpr int kSearchButtonId = 1042;
constexpr int kResultListId = 1050;

// A cell holds the head of its text: a list lays out the whole text of a cell to draw a
// part of it, which for a value of megabytes holds the window for seconds.
QTableWidgetItem *Cell(const QString &text)
{
    // Text beyond kCellChars is dropped from the item itself, so anything reading a cell later
    // sees only its head.
    auto *item = new QTableWidgetItem(text.left(QuestionRegions::kCellChars));
    // Enabled and selectable, but never editable.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

} // namespace

const QString CQuickFinderBar::kDatabaseBusyText =
    QStringLiteral("他のプログラムがデータベースを使用中です。しばらくしてから，もう一度選んでください。");

CQuickFinderBar::CQuickFinderBar(CEditorSettings &settings, const QString &databasePath, QuickFinderHost &host,
                                 QWidget *parent)
    : QWidget(parent), settings_(settings), host_(host), search_(databasePath), pdicInstallation_(std::make_unique<DdePdicRegistry>())
{
    BuildControls();
    // Rows of the database search reach the list only through OnFound.
    connect(&search_, &QuickFinderSearch::Found, this, &CQuickFinderBar::OnFound);
}

// The worker is interrupted and joined before the list it fills goes.
CQuickFinderBar::~CQuickFinderBar()
{
    search_.Stop();
}

void CQuickFinderBar::BuildControls()
{
    autoSearch_ = new QCheckBox(QStringLiteral("自動検索(&A)"), this);
    text_ = new QLineEdit(this);
    searchButton_ = new QPushButton(QStringLiteral("検索(&F)"), this);
    // The bar is on screen at start: its titles are not measured in a bold face loaded for
    // that, so the header is in place before the columns come.
    results_ = new QTableWidget(this);
    results_->setHorizontalHeader(PlainTitleHeaderView::Like(*results_->horizontalHeader()));
    results_->setColumnCount(kColumnCount);
    ControlIds::Assign(autoSearch_, kAutoSearchId);
    ControlIds::Assign(text_, kTextId);
    ControlIds::Assign(searchButton_, kSearchButtonId);
    ControlIds::Assign(results_, kResultListId);

    // Both filters go through eventFilter: the box is watched for its focus, the list for Return.
    text_->installEventFilter(this);
    results_->installEventFilter(this);

    results_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("解答文"), QStringLiteral("問題文"),
                                         QStringLiteral("ヒント"), QStringLiteral("解説文")});
    results_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    results_->verticalHeader()->hide();
    results_->setShowGrid(true);
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->setWordWrap(false);
    // Stored widths, in column order; the id column may then be widened below.
    const int widths[kColumnCount] = {settings_.resultColumnId, settings_.resultColumnAnswer,
                                      settings_.resultColumnQuestion, settings_.resultColumnHint,
                                      settings_.resultColumnDescription};
    for (int column = 0; column < kColumnCount; ++column)
        results_->setColumnWidth(column, widths[column]);
    // Ids have seven digits: their column is never narrower than one whole id.
    const int wholeId = results_->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12;
    // The larger width wins, so a wider stored width stays; for example, stored 40 with eight
    // zeros measuring 56 gives 68.
    results_->setColumnWidth(kColumnId, std::max(settings_.resultColumnId, wholeId));
    // Each row is the font's height plus 6 pixels.
    results_->verticalHeader()->setDefaultSectionSize(results_->fontMetrics().height() + 6);
    // Connected after the widths are set, so only later resizes write all five widths back to the
    // settings.
    connect(results_->horizontalHeader(), &QHeaderView::sectionResized, this, &CQuickFinderBar::StoreColumnWidths);

    auto *line = new QHBoxLayout;
    line->addWidget(text_, 1);
    line->addWidget(searchButton_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(autoSearch_);
    layout->addLayout(line);
    layout->addWidget(results_, 1);

    connect(searchButton_, &QPushButton::clicked, this, &CQuickFinderBar::OnSearchButton);
    // Return in the box clicks the button, so Shift+Return also searches PDIC alone.
    connect(text_, &QLineEdit::returnPressed, searchButton_, &QPushButton::click);
    results_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(results_, &QWidget::customContextMenuRequested, this, &CQuickFinderBar::ShowSetsMenu);
    connect(results_, &QTableWidget::cellDoubleClicked, this, &CQuickFinderBar::OnResultActivate);
    connect(autoSearch_, &QCheckBox::toggled, this, [this](bool on) { settings_.autoSearch = on; });
}

QSize CQuickFinderBar::sizeHint() const
{
    constexpr int kRowsShown = 3;
    // Enough height for the header, three rows and the frame on both sides; for example, a header
    // of 24 with rows of 22 and a frame of 1 gives 24 + 66 + 2 = 92.
    const int rows = results_->horizontalHeader()->sizeHint().height()
                     + kRowsShown * results_->verticalHeader()->defaultSectionSize() + 2 * results_->frameWidth();
    // The 20 leaves room for the layout's margins and spacing below the check box and the search
    // line.
    return {QWidget::sizeHint().width(), autoSearch_->sizeHint().height() + text_->sizeHint().height() + rows + 20};
}

void CQuickFinderBar::StartSearchThread()
{
    // The check box starts unchecked, so SearchFor runs no search until this has set it from the
    // settings.
    autoSearch_->setChecked(settings_.autoSearch);
    search_.Start();
}

// The search box takes the input method as the options set it, each time it gets the focus
// (1 open, 2 closed, else as it is); Return on a result puts it into the set, as a double
// click does.
bool CQuickFinderBar::eventFilter(QObject *watched, QEvent *event)
{
    // The setting is applied on every focus-in, not once, so the box always starts in the chosen
    // state.
    if (watched == text_ && event->type() == QEvent::FocusIn)
        ApplyInputMethod();
    if (watched == results_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only with a current row; the key is then consumed, so the list does not also act on
        // Return.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && results_->currentRow() >= 0) {
            OnResultActivate(results_->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CQuickFinderBar::ApplyInputMethod()
{
    // The stored value is handed on unchanged.
    InputMethodSwitch::Shared().ApplyFocusSetting(settings_.imeQuickFinder);
}

void CQuickFinderBar::OnSearchButton()
{
    const QString text = text_->text();
    // Without Shift, both sources are searched. With Shift, only PDIC is asked, and an empty text
    // is still looked up, because Search's empty check is bypassed.
    if (!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)) {
        Search(text);
        return;
    }
    // PDIC alone: rows of a database search still under way must not follow.
    results_->setRowCount(0);
    search_.Cancel();
    // Asked for PDIC alone, the maker learns why nothing came.
    if (!FindInPdic(text) && !pdicFailure_.isEmpty())
        QMessageBox::information(this, QStringLiteral("ZelEditor"), pdicFailure_);
}

bool CQuickFinderBar::Search(const QString &text)
{
    // An empty text leaves the list as it is and starts nothing.
    if (text.isEmpty())
        return false;
    // Clearing before the PDIC rows go in makes them come first; OnFound appends the database rows
    // after them.
    results_->setRowCount(0);
    // PDIC's own result is not reported here: a failure only leaves its rows out, and the database
    // search still runs.
    FindInPdic(text);
    return search_.Search(text);
}

bool CQuickFinderBar::FindInPdic(const QString &text)
{
    PdicEntryLookup lookup(*pdicInstallation_);
    std::vector<PdicEntry> entries;
    const bool found = lookup.Find(text, entries);
    // The failure text is replaced on every lookup; OnSearchButton shows it only when nothing was
    // found.
    pdicFailure_ = lookup.Failure();
    AddPdicRows(entries);
    return found;
}

// PDIC's rows stand first, in PDIC's order, under the ids -1 (the first) to -10.
void CQuickFinderBar::AddPdicRows(const std::vector<PdicEntry> &entries)
{
    // The previous search's entries go, so each negative id refers to a row shown now; for
    // example, the third entry, e = 2, gets id -3, row 2 and the label "PDIC 3".
    pdicEntries_.clear();
    for (int e = 0; e < int(entries.size()); ++e) {
        const int id = -(e + 1);
        const PdicEntry &entry = entries[size_t(e)];
        pdicEntries_[id] = entry;
        // Both callers clear the list first, so the rows land at 0 to n-1.
        results_->insertRow(e);
        QTableWidgetItem *name = Cell(QStringLiteral("PDIC %1").arg(e + 1));
        name->setData(Qt::UserRole, id);
        results_->setItem(e, kColumnId, name);
        results_->setItem(e, kColumnAnswer, Cell(entry.word));
        results_->setItem(e, kColumnQuestion, Cell(entry.translation));
        results_->setItem(e, kColumnHint, Cell(QString()));
        results_->setItem(e, kColumnDescription, Cell(entry.explanation));
    }
}

bool CQuickFinderBar::SearchFor(const QString &text)
{
    // The text is shown even while auto-search is off; false then, or for an empty text.
    text_->setText(text);
    return autoSearch_->isChecked() && Search(text);
}

// Rows of an overtaken text never show: only the newest generation fills the list.
void CQuickFinderBar::OnFound(quint64 generation, const QString &, const QList<QuickFinderRow> &rows)
{
    if (generation != search_.Generation())
        return;
    // Rows go after whatever is already there, the PDIC rows or earlier batches, so several
    // batches of one generation add up.
    const int base = results_->rowCount();
    results_->setRowCount(base + rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QuickFinderRow &row = rows[i];
        QTableWidgetItem *id = Cell(QString::number(row.qid));
        // The qid in UserRole is what OnResultActivate and ShowSetsMenu read; database ids are
        // positive, PDIC ids negative.
        id->setData(Qt::UserRole, row.qid);
        results_->setItem(base + i, kColumnId, id);
        results_->setItem(base + i, kColumnAnswer, Cell(row.answer));
        results_->setItem(base + i, kColumnQuestion, Cell(row.question));
        results_->setItem(base + i, kColumnHint, Cell(row.hint));
        results_->setItem(base + i, kColumnDescription, Cell(row.description));
    }
}

void CQuickFinderBar::StoreColumnWidths()
{
    settings_.resultColumnId = results_->columnWidth(kColumnId);
    settings_.resultColumnAnswer = results_->columnWidth(kColumnAnswer);
    settings_.resultColumnQuestion = results_->columnWidth(kColumnQuestion);
    settings_.resultColumnHint = results_->columnWidth(kColumnHint);
    settings_.resultColumnDescription = results_->columnWidth(kColumnDescription);
}

void CQuickFinderBar::FollowAnswersOf(QMdiArea *area)
{
    // Every subwindow activated from now on is offered an automatic search.
    connect(area, &QMdiArea::subWindowActivated, this, &CQuickFinderBar::AttachAutoSearch);
}

void CQuickFinderBar::AttachAutoSearch(QWidget *window)
{
    auto *answer = ControlIds::FindAs<QLineEdit>(window, QuestionRegions::kAnswer);
    // A window with no answer edit gets none. An edit that already has one as a direct child gets
    // no second, so reactivating a window changes nothing.
    if (!answer || answer->findChild<AnswerAutoSearch *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // Parented to the edit, it is deleted along with it.
    new AnswerAutoSearch(answer, [this](const QString &text) { SearchFor(text); });
}

void CQuickFinderBar::OnResultActivate(int row)
{
    QTableWidgetItem *item = results_->item(row, kColumnId);
    const QuickFinderHost::SetRow target = host_.ActiveSetRow();
    // Nothing happens without an id cell or without an active set row in the host.
    if (!item || !target.doc)
        return;
    const int found = item->data(Qt::UserRole).toInt();
    Trace(QStringLiteral("qid = %1\n").arg(found));
    const auto entry = pdicEntries_.find(found);
    // A negative id must still be one of the current PDIC entries. This check is also what makes
    // entry->second valid below.
    if (found < 0 && entry == pdicEntries_.end())
        return;
    const int gridRow = target.row;
    Trace(QStringLiteral("item %1 was selected on view\n").arg(gridRow));
    CZelEditorDoc &doc = *target.doc;
    // PDIC rows carry their entry; database rows carry only their qid.
    ResultActivation activation = found < 0 ? ResultActivation(doc, gridRow, found, entry->second)
                                            : ResultActivation(doc, gridRow, found);
    // Only Ask goes on to the confirmation; the other outcomes stop here.
    switch (activation.Check()) {
    case ResultActivation::Step::Nothing:
        return;
    case ResultActivation::Step::AlreadyInSet:
        QMessageBox::information(this, QStringLiteral("ZelEditor"), QStringLiteral("既にこの問題は問題集に存在します"));
        return;
    case ResultActivation::Step::Ask:
        break;
    }
    QString question;
    {
        // Not held over the question below: the other programs would wait for its answer.
        const ReadSnapshot snapshot(host_.Connection(), kReadPatienceMsec);
        if (!snapshot.Taken()) {
            TellDatabaseBusy();
            return;
        }
        question = activation.Confirmation();
    }
    // An empty confirmation, or any answer but Yes, leaves the set unchanged. Apply runs after the
    // read snapshot has been released.
    if (question.isEmpty()
        || QMessageBox::question(this, QStringLiteral("確認"), question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    activation.Apply();
}

void CQuickFinderBar::ShowSetsMenu(const QPoint &pos)
{
    // Only this many sets are listed; any further sets of the question are read but not shown.
    constexpr int kMostSets = 10;
    QTableWidgetItem *item = results_->item(results_->currentRow(), kColumnId);
    // The current row is used, not the row under the click; without an item, qid is 0 and no menu
    // opens.
    const int qid = item ? item->data(Qt::UserRole).toInt() : 0;
    Trace(QStringLiteral("qid = %1\n").arg(qid));
    // A PDIC entry is in no set.
    if (qid <= 0)
        return;
    // The worker has a connection of its own; this runs on the application's.
    const StatementPtr handle = sqliteplus::NewStatement(host_.Connection());
    std::vector<int> sids;
    std::vector<QString> paths;
    {
        // Not held while the menu is open: the other programs would wait for the choice.
        const ReadSnapshot snapshot(host_.Connection(), kReadPatienceMsec);
        if (!snapshot.Taken()) {
            TellDatabaseBusy();
            return;
        }
        // A failed query and a question in no set both end without a menu.
        if (!zdb3::SectionIdsOfQuestion(handle, qid, sids) || sids.empty())
            return;
        for (int i = 0; i < int(sids.size()) && i < kMostSets; ++i) {
            QString path;
            zdb3::GetElementPath(handle, path, sids[i]);
            paths.push_back(path);
        }
    }
    QMenu menu(this);
    // The loop runs over paths rather than sids, so only the listed sets get actions; each action
    // captures its sid by value.
    for (size_t i = 0; i < paths.size(); ++i) {
        const int sid = sids[i];
        menu.addAction(paths[i], this, [this, sid] { host_.OpenSet(sid); });
    }
    // The request's position is in viewport coordinates, hence the viewport's mapping.
    menu.exec(results_->viewport()->mapToGlobal(pos));
}

void CQuickFinderBar::TellDatabaseBusy()
{
    QMessageBox::information(this, QStringLiteral("ZelEditor"), kDatabaseBusyText);
}
