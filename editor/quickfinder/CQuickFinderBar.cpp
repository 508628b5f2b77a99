#include "editor/quickfinder/CQuickFinderBar.h"

#include "editor/document/CEditorSettings.h"
#include "editor/document/QuestionRegions.h"
#include "editor/quickfinder/AnswerAutoSearch.h"
#include "editor/quickfinder/ResultActivation.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"
#include "platform/ControlIds.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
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

constexpr int kAutoSearchId = 1049;
constexpr int kTextId = 1047;
constexpr int kSearchButtonId = 1042;
constexpr int kResultListId = 1050;

QTableWidgetItem *Cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

} // namespace

CQuickFinderBar::CQuickFinderBar(CEditorSettings &settings, const QString &databasePath, QWidget *parent)
    : QWidget(parent), settings_(settings), search_(databasePath)
{
    BuildControls();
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
    results_ = new QTableWidget(0, kColumnCount, this);
    ControlIds::Assign(autoSearch_, kAutoSearchId);
    ControlIds::Assign(text_, kTextId);
    ControlIds::Assign(searchButton_, kSearchButtonId);
    ControlIds::Assign(results_, kResultListId);

    // The input method as the options set it for the search box: 1 open, 2 closed.
    if (settings_.imeQuickFinder == 2)
        text_->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);

    results_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("解答文"), QStringLiteral("問題文"),
                                         QStringLiteral("ヒント"), QStringLiteral("解説文")});
    results_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    results_->verticalHeader()->hide();
    results_->setShowGrid(true);
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->setWordWrap(false);
    const int widths[kColumnCount] = {settings_.resultColumnId, settings_.resultColumnAnswer,
                                      settings_.resultColumnQuestion, settings_.resultColumnHint,
                                      settings_.resultColumnDescription};
    for (int column = 0; column < kColumnCount; ++column)
        results_->setColumnWidth(column, widths[column]);
    // Ids have seven digits: their column is never narrower than one whole id.
    const int wholeId = results_->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12;
    results_->setColumnWidth(kColumnId, std::max(settings_.resultColumnId, wholeId));
    results_->verticalHeader()->setDefaultSectionSize(results_->fontMetrics().height() + 6);
    connect(results_->horizontalHeader(), &QHeaderView::sectionResized, this, &CQuickFinderBar::StoreColumnWidths);

    auto *line = new QHBoxLayout;
    line->addWidget(text_, 1);
    line->addWidget(searchButton_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(autoSearch_);
    layout->addLayout(line);
    layout->addWidget(results_, 1);

    connect(searchButton_, &QPushButton::clicked, this, [this] { Search(text_->text()); });
    connect(text_, &QLineEdit::returnPressed, searchButton_, &QPushButton::click);
    results_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(results_, &QWidget::customContextMenuRequested, this, &CQuickFinderBar::ShowSetsMenu);
    connect(results_, &QTableWidget::cellDoubleClicked, this, &CQuickFinderBar::OnResultActivate);
    connect(autoSearch_, &QCheckBox::toggled, this, [this](bool on) { settings_.autoSearch = on; });
}

void CQuickFinderBar::StartSearchThread()
{
    autoSearch_->setChecked(settings_.autoSearch);
    search_.Start();
}

bool CQuickFinderBar::Search(const QString &text)
{
    if (text.isEmpty())
        return false;
    results_->setRowCount(0);
    return search_.Search(text);
}

bool CQuickFinderBar::SearchFor(const QString &text)
{
    text_->setText(text);
    return autoSearch_->isChecked() && Search(text);
}

// Rows of an overtaken text never show: only the newest generation fills the list.
void CQuickFinderBar::OnFound(quint64 generation, const QString &, const QList<QuickFinderRow> &rows)
{
    if (generation != search_.Generation())
        return;
    const int base = results_->rowCount();
    results_->setRowCount(base + rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QuickFinderRow &row = rows[i];
        QTableWidgetItem *id = Cell(QString::number(row.qid));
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
    area_ = area;
    connect(area, &QMdiArea::subWindowActivated, this, &CQuickFinderBar::AttachAutoSearch);
}

void CQuickFinderBar::AttachAutoSearch(QWidget *window)
{
    auto *answer = ControlIds::FindAs<QLineEdit>(window, QuestionRegions::kAnswer);
    if (!answer || answer->findChild<AnswerAutoSearch *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new AnswerAutoSearch(answer, [this](const QString &text) { SearchFor(text); });
}

void CQuickFinderBar::OnResultActivate(int row)
{
    QTableWidgetItem *item = results_->item(row, kColumnId);
    auto *child = area_ ? qobject_cast<CChildFrame *>(area_->activeSubWindow()) : nullptr;
    if (!item || !child)
        return;
    const int found = item->data(Qt::UserRole).toInt();
    ResultActivation activation(child->View()->Document(), child->View()->GetSelectedRow(), found);
    switch (activation.Check()) {
    case ResultActivation::Step::Nothing:
        return;
    case ResultActivation::Step::AlreadyInSet:
        QMessageBox::information(this, QStringLiteral("ZelEditor"), QStringLiteral("既にこの問題は問題集に存在します"));
        return;
    case ResultActivation::Step::Ask:
        break;
    }
    const QString question = activation.Confirmation();
    if (question.isEmpty()
        || QMessageBox::question(this, QStringLiteral("確認"), question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    activation.Apply();
}

void CQuickFinderBar::ShowSetsMenu(const QPoint &pos)
{
    constexpr int kMostSets = 10;
    QTableWidgetItem *item = results_->item(results_->currentRow(), kColumnId);
    CZelEditorApp *app = CZelEditorApp::Instance();
    const int qid = item ? item->data(Qt::UserRole).toInt() : 0;
    if (qid == 0 || !app)
        return;
    // The worker has a connection of its own; this runs on the application's.
    const StatementPtr handle = sqliteplus::NewStatement(app->Connection());
    std::vector<int> sids;
    if (!QueryIntColumn(handle, sids, QStringLiteral("SELECT sid FROM section WHERE qid=?"), {qid}) || sids.empty())
        return;
    QMenu menu(this);
    for (int i = 0; i < int(sids.size()) && i < kMostSets; ++i) {
        const int sid = sids[i];
        QString path;
        zdb3::GetElementPath(handle, path, sid);
        menu.addAction(path, this, [app, sid] { app->OpenDocumentFile(QString::number(sid)); });
    }
    menu.exec(results_->viewport()->mapToGlobal(pos));
}
