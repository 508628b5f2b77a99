/*
 * The learner-property dialog shows a LearnerProperties that is read as the dialog is built: the
 * name read-only, a combo of study modes led by a no-switch entry that carries -1, and a combo of
 * the option files found in the folder. OK hands the chosen mode's data and the file text to
 * Apply, and the dialog closes only when Apply succeeds.
 */
#include "app/learners/CUserPropertyDlg.h"

#include "platform/OkCancelButtons.h"
#include "app/choosers/StudyModeNames.h"
#include "platform/ControlIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

const QString CUserPropertyDlg::kNoSwitchItem = QStringLiteral("<< 切り替えない >>");

// Members are initialised in declaration order, so properties_.Load() runs on the finished store
// before any widget exists.
CUserPropertyDlg::CUserPropertyDlg(const sqliteplus::StatementPtr &handle, const CSystemSettings &system,
                                   CUserOptions &options, const QString &name, int currentUid,
                                   CSettingsChooser &chooser, QWidget *parent, int patienceMsec)
    : QDialog(parent)
    , store_(handle, parent, patienceMsec)
    , properties_(store_, system, options, name, currentUid)
    , loaded_(properties_.Load())
    , chooser_(chooser)
    , modes_(new QComboBox(this))
    , files_(new QComboBox(this))
{
    store_.SetOwner(this);
    setWindowTitle(QStringLiteral("利用者のプロパティ"));
    auto *nameField = new QLineEdit(properties_.Name(), this);
    nameField->setReadOnly(true);
    ControlIds::Assign(nameField, kNameId);
    ControlIds::Assign(modes_, kModeComboId);
    ControlIds::Assign(files_, kOptionFileComboId);

    // Its data, -1, is the profile's value for no mode.
    modes_->addItem(kNoSwitchItem, -1);
    for (int mid : kStudyModeListOrder)
        modes_->addItem(StudyModeName(mid), mid);
    // findData gives -1 for a mode no item carries, and max clamps that to 0. Such a profile then
    // shows the no-switch item, and OK would store -1.
    modes_->setCurrentIndex(std::max(0, modes_->findData(properties_.Mode())));
    files_->addItems(properties_.OptionFileNames());
    // With no files the index is -1 and currentText() is empty, which Apply takes as keeping the
    // profile's file.
    files_->setCurrentIndex(properties_.OptionFileIndex());

    QDialogButtonBox *buttons = MakeOkCancelButtons(this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("名前"), nameField);
    form->addRow(QStringLiteral("デフォルトの学習モード"), modes_);
    form->addRow(QString(), new QLabel(QStringLiteral("利用者を変更すると、学習モードが\n自動的に切り替わります"), this));
    form->addRow(QStringLiteral("オプションファイル"), files_);
    form->addRow(QString(), new QLabel(QStringLiteral("利用者毎に別々のオプション設定が\n割り当てられています。\n"
                                                      "他の利用者と共通のオプション設定を\n利用したい場合には、"
                                                      "その利用者と同じ\nオプションファイルを選択してください。"),
                                       this));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int CUserPropertyDlg::exec()
{
    // When the read failed the learner has already been told, so nothing is shown.
    return loaded_ ? QDialog::exec() : QDialog::Rejected;
}

void CUserPropertyDlg::accept()
{
    // Not stored: the dialog stays with the learner's choice, to be tried again.
    if (properties_.Apply(modes_->currentData().toInt(), files_->currentText(), chooser_))
        QDialog::accept();
}
