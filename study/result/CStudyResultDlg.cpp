/*
 * Shows the result dialog: a read-only table of the run's questions read from the database with
 * short patience, the smart-list check box and a hidden busy note, while paintEvent draws the
 * comment, a grade-picture band and the figure lines in the top margin the layout leaves free.
 * When a read fails, FillList keeps the rows already shown, or on an empty table shows the rows
 * the run's log gives. It then shows the note and starts a single-shot retry that calls FillList
 * again until a read succeeds. A saved edit from a double-clicked row also re-reads the list.
 */
#include "study/result/CStudyResultDlg.h"

#include "db/zdb3/DailyLog.h"
#include "db/zdb3/Question.h"
#include "platform/ControlIds.h"
#include "platform/FontSubstitution.h"
#include "platform/ScreenRoom.h"
#include "study/result/GradePicture.h"
#include "study/result/StudyResultRows.h"
#include "tools/CTransEditDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <optional>

const QString CStudyResultDlg::kDatabaseBusyNote =
    QStringLiteral("他のプログラムがデータベースを使用中です。問題とレベルは、使用が終わりしだい表示します...");

namespace {

const QString kCaption = QStringLiteral("ZEL7");
// The figures are painted above the controls, down to about this line.
constexpr int kPaintedHeight = 232;

struct Column
{
    const char16_t *title;
    int width;
};

// Titles and pixel widths in table order, which ShowRows fills from each row's question, answer,
// rights, wrongs, seconds and level; the widths add up to 605.
const Column kColumns[] = {
    {u"問題", 220}, {u"解答", 120}, {u"正解", 60}, {u"不正解", 60}, {u"学習時間", 80}, {u"レベル", 65},
};
// The study-time column, right-aligned both in its header and in every cell.
constexpr int kSecondsColumn = 4;

QColor ToQColor(const RgbColor &color)
{
    return QColor(color.red, color.green, color.blue);
}

// The options keep colours as Windows does: red in the low byte.
QColor FromWindowsColor(int value)
{
    // For example, 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Items can be selected but not edited; the table's NoEditTriggers blocks editing as well.
QTableWidgetItem *ReadOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

// figures_ reads context_.mode, which is valid because context_ is declared, and so set, before
// figures_; log_ only refers to the summary's log.
CStudyResultDlg::CStudyResultDlg(const StudyRunSummary &summary, StudyResultContext context, QWidget *parent)
    : QDialog(parent), log_(summary.log), context_(std::move(context)), figures_(summary, context_.mode),
      gradePicture_(GradePicture::Make())
{
    setWindowTitle(QStringLiteral("学習結果"));
    ControlIds::Assign(this, kDialogId);
    BuildControls();
    ApplyBackground();
    // The first read happens here; a failure starts the retry timer that BuildControls has already
    // connected.
    FillList();

    // A run from the smart-learning page asked questions of the list itself.
    if (context_.fromSmartLearningPage) {
        // With the box disabled, AddsRunToSmartList is false and AddToSmartListOption gives back
        // the stored option unchanged.
        addToSmartList_->setChecked(false);
        addToSmartList_->setEnabled(false);
    } else {
        addToSmartList_->setChecked(context_.addToSmartList);
    }
}

void CStudyResultDlg::BuildControls()
{
    list_ = new QTableWidget(0, int(std::size(kColumns)), this);
    ControlIds::Assign(list_, kListId);
    QStringList titles;
    for (const Column &column : kColumns)
        titles << QString::fromUtf16(column.title);
    list_->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < int(std::size(kColumns)); ++c)
        list_->setColumnWidth(c, kColumns[c].width);
    list_->horizontalHeaderItem(kSecondsColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    list_->verticalHeader()->hide();
    list_->setShowGrid(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    // EditQuestion finds the question through the qid that ShowRows stores on the row's first
    // item.
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditQuestion(row); });

    addToSmartList_ = new QCheckBox(QStringLiteral("学習した問題をスマート学習リストに追加(&A)"), this);
    ControlIds::Assign(addToSmartList_, kAddToSmartListId);
    // clicked fires only when the learner clicks, not on the setChecked calls in the constructor,
    // so the explanation never shows by itself.
    connect(addToSmartList_, &QCheckBox::clicked, this, &CStudyResultDlg::ExplainSmartList);

    databaseNote_ = new QLabel(kDatabaseBusyNote, this);
    databaseNote_->setObjectName(QStringLiteral("databaseNote"));
    databaseNote_->setWordWrap(true);
    databaseNote_->hide();
    databaseRetry_ = new QTimer(this);
    // Single-shot: each failed read starts it again through WaitForDatabase, so retries end with
    // the first successful read.
    databaseRetry_->setSingleShot(true);
    databaseRetry_->setInterval(kRetryIntervalMsec);
    connect(databaseRetry_, &QTimer::timeout, this, &CStudyResultDlg::FillList);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ControlIds::Assign(ok, kOkId);
    connect(buttons, &QDialogButtonBox::accepted, this, &CStudyResultDlg::accept);

    auto *layout = new QVBoxLayout(this);
    // The top margin leaves kPaintedHeight pixels free for what paintEvent draws.
    layout->setContentsMargins(12, kPaintedHeight, 12, 12);
    layout->addWidget(addToSmartList_);
    layout->addWidget(databaseNote_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);

    // The width is the greater of 605 + 48 and the grade picture's right edge plus 30, and the
    // height is 232 + 330 = 562; ScreenRoom then bounds both.
    int listWidth = 0;
    for (const Column &column : kColumns)
        listWidth += column.width;
    // The list takes what the screen leaves below the painted figures: on a low screen it
    // shows fewer rows and scrolls, rather than the window losing its OK button.
    const QSize wanted(std::max(listWidth + 48, kGradeX + GradePicture::kWidth + 30), kPaintedHeight + 330);
    resize(wanted.boundedTo(ScreenRoom(*this)));
}

void CStudyResultDlg::ApplyBackground()
{
    // With the system's own colour the palette is left as it is.
    if (context_.useOsDefaultBackgroundColor)
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, FromWindowsColor(context_.backgroundColor));
    setPalette(colours);
    setAutoFillBackground(true);
}

void CStudyResultDlg::FillList()
{
    const std::optional<std::vector<StudyResultRow>> rows = TryReadStudyResultRows(
        context_.handle, log_, context_.uid, context_.mode, context_.nowSec, kReadPatienceMsec);
    if (!rows) {
        // Rows read before stay as they were; a first fill shows what the run knows.
        if (list_->rowCount() == 0)
            ShowRows(StudyResultRowsOfRun(log_));
        WaitForDatabase();
        return;
    }
    // A successful read clears the waiting flag, which lets EditQuestion open the editor again.
    waitsForDatabase_ = false;
    databaseNote_->hide();
    ShowRows(*rows);
}

void CStudyResultDlg::WaitForDatabase()
{
    waitsForDatabase_ = true;
    databaseNote_->show();
    databaseRetry_->start();
}

void CStudyResultDlg::ShowRows(const std::vector<StudyResultRow> &rows)
{
    // clearContents deletes the old items, so a re-read replaces every row, even when the row
    // count stays the same.
    list_->clearContents();
    list_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const StudyResultRow &row = rows[size_t(r)];
        const QString texts[] = {row.question, row.answer, row.rights, row.wrongs, row.seconds, row.level};
        for (int c = 0; c < int(std::size(texts)); ++c)
            list_->setItem(r, c, ReadOnlyItem(texts[c]));
        list_->item(r, 0)->setData(Qt::UserRole, row.qid);
        list_->item(r, kSecondsColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

bool CStudyResultDlg::AddToSmartListOption() const
{
    return addToSmartList_->isEnabled() ? addToSmartList_->isChecked() : context_.addToSmartList;
}

bool CStudyResultDlg::AddsRunToSmartList() const
{
    return addToSmartList_->isEnabled() && addToSmartList_->isChecked();
}

void CStudyResultDlg::ExplainSmartList()
{
    Tell(QStringLiteral("チェックすると，今回学習した問題がスマート学習リストに追加され，\n"
                        "スマート学習で出題されるようになります．\n\n"
                        "スマート学習は，忘却曲線理論によって忘れてしまった単語などを自動的に計算し，\n"
                        "効率的に出題させることのできる機能です．"));
}

void CStudyResultDlg::EditQuestion(int row)
{
    const QTableWidgetItem *item = list_->item(row, 0);
    // Nothing opens while the list waits for the database, or for a row that has no item.
    if (item == nullptr || waitsForDatabase_)
        return;
    // The editor reads the question and saves it on connections of its own, waiting there
    // while another program holds the database, so that this window keeps painting.
    zdb3::Question question(context_.handle, item->data(Qt::UserRole).toInt());
    // Only a saved edit re-reads the list; that read may fail and start the waiting again.
    if (CTransEditDlg::EditAndSave(question, context_.voiceFolder, this) == CTransEditDlg::EditOutcome::Saved)
        FillList();
}

void CStudyResultDlg::Tell(const QString &text)
{
    QMessageBox::information(this, kCaption, text);
}

void CStudyResultDlg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);

    QFont commentFont(FontSubstitution::Resolve(QStringLiteral("ＭＳ ゴシック")));
    commentFont.setPixelSize(35);
    commentFont.setWeight(QFont::DemiBold);
    commentFont.setItalic(true);
    painter.setFont(commentFont);
    painter.setPen(QColor(0, 0, 250));
    // The comment is centred across the top of the whole dialog, in the substituted font at 35
    // pixels.
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop, figures_.Comment());

    const int grade = figures_.Grade();
    // The grade picture is a strip of rows: grade g draws the kRowHeight-tall band starting at g *
    // kRowHeight, so grade 0 is the top band.
    painter.drawImage(QPoint(kGradeX, kGradeY), gradePicture_,
                      QRect(0, GradePicture::kRowHeight * grade, gradePicture_.width(), GradePicture::kRowHeight));

    painter.setFont(font());
    const int lineHeight = painter.fontMetrics().height();
    // Each line's y comes from the figures; labels are clipped to kLabelX..kValueX (200 px) and
    // values to kValueX..kGradeX (300 px), so neither runs into the grade picture.
    for (const ResultFigureLine &line : figures_.Lines()) {
        painter.setPen(ToQColor(StudyResultFigures::kTextColor));
        painter.drawText(QRect(kLabelX, line.y, kValueX - kLabelX, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                         line.label);
        painter.setPen(ToQColor(line.valueColor));
        painter.drawText(QRect(kValueX, line.y, kGradeX - kValueX, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                         line.value);
    }
}
