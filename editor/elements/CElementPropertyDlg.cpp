/*
 * Builds a modal form from an ElementProperties: three line edits, a note box and two date-time
 * pairs, each control tagged with an id through ControlIds. result_ starts as a copy of the input,
 * so a cancelled dialog returns it unchanged. accept checks the name and the size of the note
 * before overwriting every field of result_ and closing. Times go from epoch seconds to local date
 * and time edits and come back through JoinDateTime.
 */
#include "editor/elements/CElementPropertyDlg.h"

#include "db/zdb3/ElementName.h"
#include "db/zdb3/QuestionIds.h"
#include "platform/ControlIds.h"
#include "platform/RichEditText.h"

#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Lets a control be created, tagged with its id and stored in one member initializer.
template <class T>
T *WithId(T *control, int id)
{
    ControlIds::Assign(control, id);
    return control;
}

} // namespace

// The initializers run in the header's declaration order, which this list follows; every widget
// has this dialog as its Qt parent. The date and time edits get their ids later, in AddDateTime.
CElementPropertyDlg::CElementPropertyDlg(const ElementProperties &properties, QWidget *parent)
    : QDialog(parent), result_(properties), nameLabel_(WithId(new QLabel(QStringLiteral("名称"), this), 1070)),
      name_(WithId(new QLineEdit(properties.name, this), 1047)),
      writer_(WithId(new QLineEdit(properties.writer, this), 1048)),
      author_(WithId(new QLineEdit(properties.author, this), 1049)),
      description_(WithId(new QPlainTextEdit(this), 1068)),
      createdDate_(new QDateEdit(this)), createdTime_(new QTimeEdit(this)), updatedDate_(new QDateEdit(this)),
      updatedTime_(new QTimeEdit(this))
{
    setWindowTitle(QStringLiteral("ElementPropertyDialog"));
    auto *grid = new QGridLayout;
    grid->addWidget(nameLabel_, 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("データ入力者"), this), 1, 0);
    grid->addWidget(writer_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("著作権者"), this), 2, 0);
    grid->addWidget(author_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("備考"), this), 3, 0, Qt::AlignTop);
    grid->addWidget(description_, 3, 1);
    SetRichEditTextW(description_, properties.description);
    // Tab moves the focus on instead of typing a tab into the note.
    description_->setTabChangesFocus(true);
    // Tall enough for about four lines of text in the dialog's font.
    description_->setMinimumHeight(fontMetrics().lineSpacing() * 4);
    AddDateTime(grid, 4, 1071, QStringLiteral("作成日時"), createdDate_, 1065, createdTime_, 1067, properties.ctime);
    AddDateTime(grid, 5, 1072, QStringLiteral("更新日時"), updatedDate_, 1066, updatedTime_, 1069, properties.utime);
    grid->setColumnStretch(1, 1);
    // Row 3, the note, takes any extra height when the dialog grows.
    grid->setRowStretch(3, 1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("キャンセル(&C)"), QDialogButtonBox::RejectRole);
    ControlIds::Assign(ok, 1);
    ControlIds::Assign(cancel, 2);
    ok->setDefault(true);
    // accepted goes to the override so the checks run; rejected closes directly.
    connect(buttons, &QDialogButtonBox::accepted, this, &CElementPropertyDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(buttons);
    setMinimumWidth(420);
    // The name starts selected, so typing replaces it.
    name_->setFocus();
    name_->selectAll();
}

void CElementPropertyDlg::AddDateTime(QGridLayout *grid, int row, int labelId, const QString &label, QDateEdit *date,
                                      int dateId, QTimeEdit *time, int timeId, qint64 seconds)
{
    // The seconds are split into local date and local time; JoinDateTime rebuilds them the same
    // way, so unedited fields give back the same value.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds);
    ControlIds::Assign(date, dateId);
    ControlIds::Assign(time, timeId);
    date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    date->setCalendarPopup(true);
    // Dates before 1970 cannot be picked.
    date->setMinimumDate(QDate(1970, 1, 1));
    date->setDate(local.date());
    time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    time->setTime(local.time());
    auto *pair = new QHBoxLayout;
    pair->addWidget(date);
    pair->addWidget(time);
    pair->addStretch(1);
    grid->addWidget(WithId(new QLabel(label, this), labelId), row, 0);
    grid->addLayout(pair, row, 1);
}

qint64 CElementPropertyDlg::JoinDateTime(const QDateEdit *date, const QTimeEdit *time)
{
    // The date and time are read as local time, the same way AddDateTime split them.
    return QDateTime(date->date(), time->time()).toSecsSinceEpoch();
}

void CElementPropertyDlg::accept()
{
    const QString name = name_->text();
    const QString error = zdb3::ElementNameError(name, nameLabel_->text());
    // An empty text from ElementNameError means the name is accepted; otherwise the dialog stays
    // open with the name selected.
    if (!error.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("ZelEditor"), error);
        name_->setFocus();
        name_->selectAll();
        return;
    }
    // Converted to CRLF line ends before the size check, so the stored form is what gets measured.
    const QString description = description_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Kept as long as an export of the element can bring it back.
    if (!zdb3::ValueFits(description)) {
        QMessageBox::warning(this, QStringLiteral("ZelEditor"), zdb3::ValueSizeLimitText());
        description_->setFocus();
        return;
    }
    // Nothing is written to result_ until both checks pass, so a refused OK leaves result_ as it
    // was.
    result_.name = zdb3::StoredElementName(name);
    result_.writer = writer_->text();
    result_.author = author_->text();
    result_.description = description;
    result_.ctime = JoinDateTime(createdDate_, createdTime_);
    result_.utime = JoinDateTime(updatedDate_, updatedTime_);
    // The base accept closes the dialog as Accepted only once result_ is filled.
    QDialog::accept();
}
