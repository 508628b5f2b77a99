#include "tools/CQuestionListDlg.h"

#include "db/StringUtils.h"
#include "db/zdb3/RowLoading.h"
#include "platform/ControlIds.h"
#include "platform/FontSubstitution.h"
#include "platform/PlatformResources.h"
#include "tools/CSearchDlg.h"
#include "tools/CTransEditDlg.h"
#include "tools/QuestionContextMenuPopup.h"
#include "tools/QuestionContextMenuPort.h"
#include "tools/QuestionListModel.h"
#include "tools/UniformLineView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kMinWidth = 600;
constexpr int kMinHeight = 400;

struct SpacingRadio
{
    int id;
    const char16_t *text;
    int spacing;
};

// In the order they stand in the window.
constexpr SpacingRadio kSpacingRadios[] = {
    {CQuestionListDlg::IDC_SPACING_4, u"4", 4},
    {CQuestionListDlg::IDC_SPACING_32, u"32", 32},
    {CQuestionListDlg::IDC_SPACING_64, u"64", 64},
    {CQuestionListDlg::IDC_SPACING_128, u"128", 128},
};

QPushButton *NewButton(QWidget *parent, const QString &text, int id)
{
    auto *button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    ControlIds::Assign(button, id);
    return button;
}

QFont ListingFont()
{
    // The listing lines up its columns by counting half-width columns, so it needs a
    // font in which a Japanese character is exactly two of them.
    QFont font(FontSubstitution::Resolve(QStringLiteral("ＭＳ ゴシック")));
    font.setPixelSize(14);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

CQuestionListDlg::CQuestionListDlg(sqliteplus::StatementPtr handle, std::vector<int> qids, const QString &setName,
                                   QuestionContextMenuPort &port, const QString &voiceFolder, QWidget *parent)
    : QDialog(parent)
    , handle_(std::move(handle))
    , qids_(std::move(qids))
    , setName_(setName)
    , port_(port)
    , voiceFolder_(voiceFolder)
{
    setWindowTitle(QStringLiteral("問題＆解答ぷれびゅー"));
    setMinimumSize(kMinWidth, kMinHeight);
    setSizeGripEnabled(true);
    BuildControls();
}

void CQuestionListDlg::BuildControls()
{
    // The frame first, so that the controls drawn inside it stand above it.
    spacingGroup_ = new QGroupBox(QStringLiteral("列の間隔"), this);
    ControlIds::Assign(spacingGroup_, IDC_SPACING_GROUP);

    model_ = new QuestionListModel(this);
    // Every line is as high as the others: the view keeps nothing per line and draws only
    // the lines on screen, whatever the number of lines.
    list_ = new UniformLineView(this);
    ControlIds::Assign(list_, IDC_LIST);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setModel(model_);
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    connect(list_, &QAbstractItemView::doubleClicked, this, [this] { OnEdit(); });

    closeButton_ = NewButton(this, QStringLiteral("閉じる(&X)"), IDCLOSE_BUTTON);
    speakButton_ = NewButton(this, QStringLiteral("発音(&P)"), IDC_SPEAK_BUTTON);
    searchButton_ = NewButton(this, QStringLiteral("検索(&F)..."), IDC_SEARCH_BUTTON);
    editButton_ = NewButton(this, QStringLiteral("編集(&E)..."), IDC_EDIT_BUTTON);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(speakButton_, &QPushButton::clicked, this, &CQuestionListDlg::OnSpeak);
    connect(searchButton_, &QPushButton::clicked, this, &CQuestionListDlg::OnSearch);
    connect(editButton_, &QPushButton::clicked, this, &CQuestionListDlg::OnEdit);

    blankLine_ = new QCheckBox(QStringLiteral("１問毎に改行"), this);
    ControlIds::Assign(blankLine_, IDC_BLANK_LINE);
    connect(blankLine_, &QCheckBox::clicked, this, [this] {
        if (numberRadio_->isChecked())
            ApplyNumber();
        Fill();
    });

    spacingRadios_ = new QButtonGroup(this);
    for (const SpacingRadio &radio : kSpacingRadios) {
        auto *button = new QRadioButton(QString::fromUtf16(radio.text), this);
        ControlIds::Assign(button, radio.id);
        spacingRadios_->addButton(button, radio.id);
        const int spacing = radio.spacing;
        connect(button, &QRadioButton::clicked, this, [this, spacing] { ApplySpacing(spacing); });
    }
    numberRadio_ = new QRadioButton(QStringLiteral("数値指定"), this);
    ControlIds::Assign(numberRadio_, IDC_SPACING_NUMBER);
    spacingRadios_->addButton(numberRadio_, IDC_SPACING_NUMBER);
    connect(numberRadio_, &QRadioButton::clicked, this, [this] {
        ApplyNumber();
        spacingEdit_->setFocus(Qt::OtherFocusReason);
    });

    spacingEdit_ = new QLineEdit(this);
    ControlIds::Assign(spacingEdit_, IDC_SPACING_EDIT);
    spacingEdit_->installEventFilter(this);
    connect(spacingEdit_, &QLineEdit::textChanged, this, [this] { ApplyNumber(); });

    bestFitButton_ = NewButton(this, QStringLiteral("最適値(&A)"), IDC_BEST_FIT);
    connect(bestFitButton_, &QPushButton::clicked, this, &CQuestionListDlg::OnBestFit);
}

void CQuestionListDlg::showEvent(QShowEvent *event)
{
    if (opening_)
        Open();
    QDialog::showEvent(event);
}

void CQuestionListDlg::Open()
{
    EnsurePlatformResources();
    setWindowIcon(QIcon(QStringLiteral(":/platform/app-icon-235.png")));
    resize(std::max(settings_.width, kMinWidth), std::max(settings_.height, kMinHeight));
    list_->setFont(ListingFont());
    setWindowTitle(QStringLiteral("%1 [%2] - 問題一覧").arg(setName_, QString::number(qids_.size())));
    blankLine_->setChecked(true);
    Load();
    if (settings_.periodSize < 0) {
        OnBestFit();
    } else {
        {
            const QSignalBlocker quiet(spacingEdit_);
            spacingEdit_->setText(QString::number(settings_.periodSize));
        }
        ApplyNumber();
        CheckNumberRadioOnly();
    }
    opening_ = false;
}

void CQuestionListDlg::Load()
{
    // Laid out once the spacing is chosen, right after.
    model_->Load(qids_, handle_);
    filledSpacing_ = kNotLaidOut;
}

void CQuestionListDlg::Fill()
{
    // The spacing is often applied again unchanged (a radio, then the focus of the field):
    // the same listing is not laid out twice.
    const bool blankLines = blankLine_->isChecked();
    if (spacing_ == filledSpacing_ && blankLines == filledBlankLines_)
        return;
    filledSpacing_ = spacing_;
    filledBlankLines_ = blankLines;
    model_->Layout(spacing_, blankLines);
    FitListWidth();
}

void CQuestionListDlg::FitListWidth()
{
    list_->SetWidestRow(model_->Listing().WidestLineRow());
}

void CQuestionListDlg::ApplySpacing(int spacing)
{
    spacing_ = spacing;
    Fill();
}

void CQuestionListDlg::ApplyNumber()
{
    bool ok = false;
    int number = spacingEdit_->text().trimmed().toInt(&ok);
    if (!ok)
        number = 0;
    if (number < 0 || number > kMaxSpacing) {
        number = kSpacingOutOfRange;
        const QSignalBlocker quiet(spacingEdit_);
        spacingEdit_->setText(QString::number(number));
    }
    ApplySpacing(number);
}

void CQuestionListDlg::CheckNumberRadioOnly()
{
    numberRadio_->setChecked(true);
}

void CQuestionListDlg::OnBestFit()
{
    const int fit = std::min(model_->Listing().FitWidth(), kMaxSpacing);
    {
        const QSignalBlocker quiet(spacingEdit_);
        spacingEdit_->setText(QString::number(fit));
    }
    CheckNumberRadioOnly();
    ApplyNumber();
}

int CQuestionListDlg::LineCount() const
{
    return model_->rowCount();
}

QString CQuestionListDlg::LineText(int row) const
{
    return model_->Listing().Line(row);
}

int CQuestionListDlg::CurrentRow() const
{
    const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

void CQuestionListDlg::SetCurrentRow(int row)
{
    list_->setCurrentIndex(model_->index(row));
}

int CQuestionListDlg::FirstVisibleRow() const
{
    return list_->indexAt(QPoint(0, 0)).row();
}

int CQuestionListDlg::ActedOnRow() const
{
    if (LineCount() == 0)
        return -1;
    const int selected = CurrentRow();
    if (selected >= 0)
        return selected;
    const int firstVisible = FirstVisibleRow();
    return firstVisible >= 0 ? firstVisible : 0;
}

int CQuestionListDlg::QidOfRow(int row) const
{
    return model_->Listing().LineQid(row);
}

void CQuestionListDlg::OnEdit()
{
    const int row = ActedOnRow();
    if (row < 0)
        return;
    zdb3::Question question = zdb3::LoadQuestion(handle_, QidOfRow(row));
    if (CTransEditDlg::EditAndSave(question, voiceFolder_, this) == CTransEditDlg::EditOutcome::Cancelled)
        return;
    edited_.insert(question.GetQid());
    const int firstVisible = FirstVisibleRow();
    model_->Reload(question.GetQid(), handle_);
    FitListWidth();
    if (firstVisible >= 0 && firstVisible < LineCount())
        list_->scrollTo(model_->index(firstVisible), QAbstractItemView::PositionAtTop);
    if (row < LineCount())
        SetCurrentRow(row);
}

void CQuestionListDlg::OnSearch()
{
    if (LineCount() == 0)
        return;
    const int qid = QidOfRow(ActedOnRow());
    CSearchDlg search(handle_, port_, voiceFolder_, this);
    if (qid >= 0)
        search.SetSearchText(zdb3::LoadQuestion(handle_, qid).GetAnswer(0));
    search.exec();
    edited_.insert(search.EditedQids().begin(), search.EditedQids().end());
}

void CQuestionListDlg::OnSpeak()
{
    if (LineCount() == 0)
        return;
    const int row = std::max(CurrentRow(), 0);
    const zdb3::Question question = zdb3::LoadQuestion(handle_, QidOfRow(row));
    port_.AutoSpeak(JoinNonEmpty(question.GetAnswerList(), QStringLiteral(", ")));
}

void CQuestionListDlg::ShowContextMenu(const QPoint &pos)
{
    if (const QModelIndex index = list_->indexAt(pos); index.isValid())
        list_->setCurrentIndex(index);
    QuestionContextMenuPopup popup(this);
    popup.Action(QuestionContextMenu::kSpeak)->setEnabled(port_.SpeechAvailable());
    const int row = ActedOnRow();
    const zdb3::Question question = row >= 0 ? zdb3::LoadQuestion(handle_, QidOfRow(row)) : zdb3::Question();
    if (question.IsEmpty()) {
        popup.Action(QuestionContextMenu::kSpeak)->setEnabled(false);
        popup.WebDictMenu().setEnabled(false);
    } else {
        popup.SetWebDictItems(QuestionContextMenu::ItemsForQuestion(port_.WebDicts(), question));
    }
    const QuestionContextMenuPopup::Choice choice = popup.Exec(list_->viewport()->mapToGlobal(pos));
    if (choice.lookup) {
        port_.OpenWebDict(choice.lookup->word, choice.lookup->entry);
        return;
    }
    switch (choice.command) {
    case QuestionContextMenu::kSpeak: OnSpeak(); break;
    case QuestionContextMenu::kSearch: OnSearch(); break;
    case QuestionContextMenu::kEdit: OnEdit(); break;
    case QuestionContextMenu::kStopSounds: port_.StopAllSounds(); break;
    default: break;
    }
}

bool CQuestionListDlg::eventFilter(QObject *watched, QEvent *event)
{
    // A cell holds only the head of a long line; the line copied is the whole of it.
    if (watched == list_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        if (const int row = CurrentRow(); row >= 0)
            QApplication::clipboard()->setText(LineText(row));
        return true;
    }
    if (watched == list_->viewport() && event->type() == QEvent::ContextMenu) {
        ShowContextMenu(static_cast<QContextMenuEvent *>(event)->pos());
        return true;
    }
    if (watched == spacingEdit_ && event->type() == QEvent::FocusIn) {
        CheckNumberRadioOnly();
        ApplyNumber();
    }
    return QDialog::eventFilter(watched, event);
}

void CQuestionListDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayOutControls();
    if (!opening_) {
        settings_.width = width();
        settings_.height = height();
    }
}

void CQuestionListDlg::done(int result)
{
    settings_.periodSize = spacing_;
    QDialog::done(result);
}

void CQuestionListDlg::LayOutControls()
{
    const int cx = width();
    const int cy = height();
    const int x = cx - 130;
    list_->setGeometry(QRect(QPoint(10, 10), QPoint(cx - 140, cy - 10)));
    int y = 10;
    for (QPushButton *button : {closeButton_, speakButton_, searchButton_, editButton_}) {
        button->setGeometry(x, y, 110, 25);
        y += 30;
    }
    blankLine_->setGeometry(x, y, cx - 10 - x, 22);
    const int groupTop = y + 30;
    int radioTop = y + 50;
    for (QAbstractButton *radio : spacingRadios_->buttons()) {
        radio->setGeometry(cx - 120, radioTop, 80, 20);
        radioTop += 28;
    }
    spacingEdit_->setGeometry(cx - 115, groupTop + 160, 45, 20);
    bestFitButton_->setGeometry(cx - 115, groupTop + 188, 85, 23);
    spacingGroup_->setGeometry(x, groupTop, 110, 230);
}
