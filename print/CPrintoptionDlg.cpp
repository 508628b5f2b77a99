/*
 * Manages the print templates of one folder: the combo lists each readable template file by name,
 * its item data indexing files_, and all three tab pages edit working_ through a pointer to it.
 * Moving to another entry, creating one, applying or accepting first validates the pages and
 * writes working_ to the edited entry's file. Switching then reloads working_ from the newly
 * chosen file. Apply and OK also hand working_ to the apply_ callback, and OK closes only when
 * that save succeeded.
 */
#include "print/CPrintoptionDlg.h"

#include "print/CPrintoptionChangenameDlg.h"
#include "print/CPrintoptionpageMargin.h"
#include "print/CPrintoptionpageRegion.h"
#include "print/CPrintoptionpageText.h"
#include "platform/Trace.h"
#include "print/TemplateFiles.h"

#include "platform/ControlIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("ZEL7");

} // namespace

CPrintoptionDlg::CPrintoptionDlg(QString folder, const PrintTemplate &current, ApplyPort apply, QWidget *parent)
    : QDialog(parent)
    , folder_(std::move(folder))
    , apply_(std::move(apply))
    , working_(current)
    , combo_(new QComboBox(this))
    , tabs_(new QTabWidget(this))
    , textPage_(new CPrintoptionpageText(&working_, tabs_))
    , regionPage_(new CPrintoptionpageRegion(&working_, tabs_))
    , marginPage_(new CPrintoptionpageMargin(&working_, tabs_))
{
    setWindowTitle(QStringLiteral("印刷オプション"));
    ControlIds::Assign(combo_, kCombo);
    ControlIds::Assign(tabs_, kTabs);
    combo_->setMinimumWidth(220);
    tabs_->addTab(textPage_, QStringLiteral("文字列"));
    tabs_->addTab(regionPage_, QStringLiteral("領域"));
    tabs_->addTab(marginPage_, QStringLiteral("余白"));
    tabs_->setCurrentWidget(regionPage_);

    // Buttons built here never become the default, so Enter keeps reaching OK.
    auto button = [this](const QString &text, int id) {
        auto *b = new QPushButton(text, this);
        ControlIds::Assign(b, id);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *newButton = button(QStringLiteral("新規(&N)"), kNew);
    QPushButton *deleteButton = button(QStringLiteral("削除(&D)"), kDelete);
    QPushButton *renameButton = button(QStringLiteral("名称の変更(&C)"), kRename);
    auto *top = new QHBoxLayout();
    top->addWidget(new QLabel(QStringLiteral("テンプレート名"), this));
    top->addWidget(combo_, 1);
    top->addWidget(newButton);
    top->addWidget(deleteButton);
    top->addWidget(renameButton);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("キャンセル(&C)"), QDialogButtonBox::RejectRole);
    QPushButton *applyButton = buttons->addButton(QStringLiteral("適用(&A)"), QDialogButtonBox::ApplyRole);
    ControlIds::Assign(ok, kOk);
    ControlIds::Assign(cancel, kCancel);
    ControlIds::Assign(applyButton, kApply);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CPrintoptionDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CPrintoptionDlg::reject);
    connect(applyButton, &QPushButton::clicked, this, &CPrintoptionDlg::OnApply);
    connect(newButton, &QPushButton::clicked, this, &CPrintoptionDlg::OnNew);
    connect(deleteButton, &QPushButton::clicked, this, &CPrintoptionDlg::OnDelete);
    connect(renameButton, &QPushButton::clicked, this, &CPrintoptionDlg::OnRename);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs_, 1);
    layout->addWidget(buttons);

    // The change signal is connected only after loading and selecting, so filling the list does
    // not set off a save.
    LoadTemplates();
    SelectCurrent();
    connect(combo_, &QComboBox::currentIndexChanged, this, &CPrintoptionDlg::OnComboChanged);
}

void CPrintoptionDlg::Warn(const QString &text)
{
    QMessageBox::warning(this, kCaption, text);
}

// The entry at except is left out, so a renamed entry is not compared with its own name; an index
// outside the list skips nothing.
QStringList CPrintoptionDlg::ListedNames(int except) const
{
    QStringList names;
    for (int i = 0; i < combo_->count(); ++i) {
        if (i != except)
            names.append(combo_->itemText(i));
    }
    return names;
}

void CPrintoptionDlg::LoadTemplates()
{
    Trace(QStringLiteral("loading templetes...\n"));
    QStringList unreadable;
    QStringList unwritable;
    // Unreadable files are skipped and collected; a name already listed is made unique and written
    // back to its file, and the failures are reported after the loop, one warning per kind.
    for (const QString &path : TemplateFiles::List(folder_)) {
        PrintTemplate read;
        if (!read.LoadSaveTemplate(path, false)) {
            unreadable.append(QDir::toNativeSeparators(path));
            continue;
        }
        const QString unique = TemplateFiles::MakeUniqueTemplateName(read.name, ListedNames());
        if (unique != read.name) {
            read.name = unique;
            if (!read.LoadSaveTemplate(path, true))
                unwritable.append(QDir::toNativeSeparators(path));
        }
        files_.append(path);
        // The item data is an index into files_, which only grows, so removing combo entries
        // leaves the other indices valid.
        combo_->addItem(read.name, int(files_.size() - 1));
    }
    Trace(QStringLiteral("loaded.\n"));
    if (!unreadable.isEmpty())
        Warn(QStringLiteral("次の印刷テンプレートを読み込めませんでした。\n%1").arg(unreadable.join(u'\n')));
    if (!unwritable.isEmpty())
        Warn(QStringLiteral("次の印刷テンプレートを書き込めませんでした。\n%1").arg(unwritable.join(u'\n')));
}

void CPrintoptionDlg::SelectCurrent()
{
    // With no exact match the combo shows nothing and editedEntry_ becomes -1, so later saves
    // write no file while the pages still show the current template.
    const int entry = combo_->findText(working_.name, Qt::MatchExactly);
    combo_->setCurrentIndex(entry);
    editedEntry_ = entry;
    ExchangeTemplate(true);
}

QString CPrintoptionDlg::EditedFile() const
{
    if (editedEntry_ < 0 || editedEntry_ >= combo_->count())
        return QString();
    return files_.value(combo_->itemData(editedEntry_).toInt());
}

bool CPrintoptionDlg::ExchangeTemplate(bool toControls)
{
    if (toControls) {
        textPage_->Exchange(true);
        regionPage_->Exchange(true);
        marginPage_->Exchange(true);
        return true;
    }
    QString message;
    // Text is read before region, and the || stops at the first page that refuses and shows its
    // message; the margin page is read last and its result is not checked.
    if (!textPage_->Exchange(false, &message) || !regionPage_->Exchange(false, &message)) {
        Warn(message);
        return false;
    }
    marginPage_->Exchange(false);
    return true;
}

bool CPrintoptionDlg::SaveEdited()
{
    if (!ExchangeTemplate(false))
        return false;
    const QString path = EditedFile();
    // An entry with no file, as after an unmatched current name, counts as saved and lives in
    // memory only.
    if (path.isEmpty())
        return true;
    if (!working_.LoadSaveTemplate(path, true)) {
        Warn(QStringLiteral("印刷テンプレート %1 を書き込めませんでした。").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

void CPrintoptionDlg::ReadInto(int entry)
{
    editedEntry_ = entry;
    // Reset to defaults first, so an entry whose file does not exist yet, such as a new one not
    // yet saved, shows the default settings.
    working_ = PrintTemplate();
    const QString path = EditedFile();
    if (!path.isEmpty() && QFile::exists(path) && !working_.LoadSaveTemplate(path, false))
        Warn(QStringLiteral("印刷テンプレート %1 を読み込めませんでした。既定の設定を表示します。")
                 .arg(QDir::toNativeSeparators(path)));
    // The combo's name overrides the one read from the file; with no entry the default name stays.
    if (entry >= 0)
        working_.name = combo_->itemText(entry);
    ResetLists();
    ExchangeTemplate(true);
}

void CPrintoptionDlg::ResetLists()
{
    textPage_->SelectFirst();
    regionPage_->SelectFirst();
}

void CPrintoptionDlg::OnComboChanged(int entry)
{
    if (entry == editedEntry_)
        return;
    // A refused save puts the combo back on the edited entry, with signals blocked so the reset
    // does not come back here.
    if (!SaveEdited()) {
        const QSignalBlocker blocker(combo_);
        combo_->setCurrentIndex(editedEntry_);
        return;
    }
    ReadInto(entry);
}

void CPrintoptionDlg::OnNew()
{
    if (!SaveEdited())
        return;
    const QString path = TemplateFiles::NewTemplateFilePath(folder_);
    if (path.isEmpty()) {
        Warn(QStringLiteral("これ以上テンプレートを作成できません。"));
        return;
    }
    files_.append(path);
    const QString name = TemplateFiles::MakeUniqueTemplateName(QStringLiteral("新規テンプレート"), ListedNames());
    {
        // Blocked so selecting the new entry neither saves nor reloads; its file is written only
        // by a later save, so cancelling the whole dialog leaves none.
        const QSignalBlocker blocker(combo_);
        combo_->addItem(name, int(files_.size() - 1));
        combo_->setCurrentIndex(combo_->count() - 1);
    }
    editedEntry_ = combo_->count() - 1;
    working_ = PrintTemplate();
    working_.name = name;
    ResetLists();
    ExchangeTemplate(true);
    // The name is asked for at once; cancelling keeps the generated one.
    OnRename();
}

void CPrintoptionDlg::OnDelete()
{
    if (editedEntry_ < 0)
        return;
    if (TemplateFiles::IsDefaultFile(EditedFile())) {
        Warn(QStringLiteral("default は削除できません"));
        return;
    }
    if (QMessageBox::question(this, kCaption, QStringLiteral("削除してもよろしいですか？"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // An entry whose file cannot be deleted still leaves the list.
    QFile::remove(EditedFile());
    const int position = editedEntry_;
    {
        const QSignalBlocker blocker(combo_);
        combo_->removeItem(position);
        // The entry that moved up into the deleted place is selected, or else the last one:
        // deleting index 2 of 3 selects index 1, and an emptied list gives -1. ReadInto then loads
        // it without saving the deleted template.
        combo_->setCurrentIndex(qMin(position, combo_->count() - 1));
    }
    ReadInto(combo_->currentIndex());
}

void CPrintoptionDlg::OnRename()
{
    if (editedEntry_ < 0)
        return;
    if (TemplateFiles::IsDefaultFile(EditedFile())) {
        Warn(QStringLiteral("default の名称は変更できません"));
        return;
    }
    CPrintoptionChangenameDlg dialog(combo_->itemText(editedEntry_), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Uniqueness is checked against the other entries only, so confirming the same name keeps it
    // unchanged; the file takes the new name only when the template is next saved.
    const QString name = TemplateFiles::MakeUniqueTemplateName(dialog.Name(), ListedNames(editedEntry_));
    combo_->setItemText(editedEntry_, name);
    working_.name = name;
}

bool CPrintoptionDlg::OnApply()
{
    if (!SaveEdited())
        return false;
    // apply_ may be empty, and then saving is all that Apply does.
    if (apply_)
        apply_(working_);
    return true;
}

void CPrintoptionDlg::accept()
{
    // A failed validation or save leaves the dialog open.
    if (OnApply())
        QDialog::accept();
}
