/*
 * Edits a skin's user variables: a combo of skins, the chosen skin's path and read-only size, a
 * list of its variables, and editor groups for a font, a colour or a background image. A
 * SkinPageModel holds the chosen skin's variables and overrides. Choosing a skin saves the model,
 * selects the new path in it and refills the list. Showing a variable fills the matching editor
 * group while showing_ is set, so signals raised during filling store nothing. User edits reach
 * SetOverride through StoreVariable. The skin combo stays empty until ListSkins is called.
 */
#include "app/options/COptionpageSkin.h"

#include "app/options/CColorButton.h"
#include "app/options/OptionDialogServices.h"
#include "app/options/OptionPageIds.h"
#include "platform/FileDialogs.h"
#include "platform/FileUtils.h"
#include "platform/FontSubstitution.h"
#include "platform/TypedComboBox.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "study/skin/SkinColor.h"
#include "study/skin/SkinFont.h"
#include "study/skin/SkinMessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QFileInfo>
#include <QVBoxLayout>

const QString COptionpageSkin::kFontParseFailed = QStringLiteral("フォントの解析に失敗しました");
const QString COptionpageSkin::kSaveFailed = QStringLiteral("スキンカスタマイズファイルの保存に失敗しました。");

namespace {

// These sizes are offered for scalable families. For other families the list stays empty and only
// the typed text remains.
const int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Passes SkinPageModel's messages on as warning boxes parented to the given widget.
class BoxMessages : public SkinMessageSink
{
public:
    explicit BoxMessages(QWidget *owner) : owner_(owner) {}
    void ShowMessage(const QString &caption, const QString &text) override
    {
        QMessageBox::warning(owner_, caption, text);
    }

private:
    QWidget *owner_;
};

} // namespace

// variables_ is set in the member list so the constructor body can connect to it and lay it out.
COptionpageSkin::COptionpageSkin(OptionDialogServices &services, QWidget *parent)
    : COptionPage(OptionPage::kSkin, services, parent)
    , variables_(Register(new QListWidget(this), 1250))
{
    auto *layout = new QVBoxLayout(this);
    auto *skins = Register(new QComboBox(this), 1155);
    // activated fires only when the user makes a choice, so ListSkins calls OnSkinChosen itself
    // for its own selection.
    connect(skins, &QComboBox::activated, this, &COptionpageSkin::OnSkinChosen);
    layout->addWidget(skins);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(Register(new QLineEdit(this), 1095), 1);
    auto *browse = Register(new QPushButton(QStringLiteral("参照"), this), 1018);
    connect(browse, &QPushButton::clicked, this, &COptionpageSkin::BrowseSkin);
    pathRow->addWidget(browse);
    layout->addLayout(pathRow);

    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(QStringLiteral("サイズ"), this));
    // Two read-only boxes, for width 1156 and height 1157, with a × label after the first one
    // only.
    for (int id : {1156, 1157}) {
        auto *edit = Register(new QLineEdit(this), id);
        edit->setReadOnly(true);
        edit->setMaximumWidth(60);
        sizeRow->addWidget(edit);
        if (id == 1156)
            sizeRow->addWidget(new QLabel(QStringLiteral("×"), this));
    }
    sizeRow->addStretch();
    layout->addLayout(sizeRow);

    auto *body = new QHBoxLayout;
    body->addWidget(variables_, 1);
    connect(variables_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *, QListWidgetItem *previous) {
                // The typed size is stored into the variable being left before ShowVariable clears
                // sizeTyped_ and refills the editors. In the reverse order, the typed size would
                // be lost.
                TakeTypedSize(previous);
                ShowVariable();
            });
    auto *editors = new QVBoxLayout;
    // 1174 is the check for changing the variable. OnClicked reacts to it, and ShowEditors enables
    // the groups according to its state.
    auto *change = AddCheck(1174, QStringLiteral("変更する(&C)"));
    editors->addWidget(change);

    auto *fontGroup = Register(new QGroupBox(QStringLiteral("フォント"), this), 1253);
    auto *fontGrid = new QGridLayout(fontGroup);
    auto *faces = Register(new QFontComboBox(fontGroup), 1196);
    auto *sizes = Register(new QComboBox(fontGroup), 1197);
    MakeTypedComboBox(faces);
    MakeTypedComboBox(sizes);
    fontGrid->addWidget(faces, 0, 0, 1, 2);
    fontGrid->addWidget(sizes, 0, 2);
    int column = 0;
    // column runs from 0 to 3, which puts the four style checks in a two-by-two grid below the
    // face and size row: bold and italic on row 1, underline and strike-out on row 2.
    for (const auto &[id, text] : {std::pair{1175, "太字(&B)"}, {1177, "斜体(&I)"}, {1176, "下線(&U)"},
                                   {1178, "取消線(&O)"}}) {
        auto *box = Register(new QCheckBox(QString::fromUtf8(text), fontGroup), id);
        // clicked fires only on user clicks, so the setChecked calls in ShowVariable store
        // nothing.
        connect(box, &QCheckBox::clicked, this, &COptionpageSkin::StoreVariable);
        fontGrid->addWidget(box, 1 + column / 2, column % 2);
        ++column;
    }
    // setCurrentFont in ShowVariable raises this signal, and showing_ makes the handler return so
    // a variable being shown is not stored back.
    connect(faces, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        if (showing_)
            return;
        FillSizes(font.family());
        StoreVariable();
    });
    connect(sizes, &QComboBox::activated, this, &COptionpageSkin::StoreVariable);
    // Typing only sets the flag. The size is stored on Enter through activated, or later by
    // TakeTypedSize.
    connect(sizes->lineEdit(), &QLineEdit::textEdited, this, [this] { sizeTyped_ = true; });
    editors->addWidget(fontGroup);

    auto *colourGroup = Register(new QGroupBox(QStringLiteral("カラー"), this), 1252);
    auto *colourLayout = new QHBoxLayout(colourGroup);
    auto *colour = Register(new CColorButton(QStringLiteral("ColorPicker"), QStringLiteral("Default"), 0, colourGroup),
                            1251);
    connect(colour, &CColorButton::ColorChosen, this, &COptionpageSkin::StoreVariable);
    colourLayout->addWidget(colour);
    colourLayout->addStretch();
    editors->addWidget(colourGroup);

    auto *fileGroup = Register(new QGroupBox(QStringLiteral("ファイル名"), this), 1254);
    auto *fileLayout = new QHBoxLayout(fileGroup);
    fileLayout->addWidget(Register(new QLineEdit(fileGroup), 1271), 1);
    auto *image = Register(new QPushButton(QStringLiteral("参照(&B)"), fileGroup), 1249);
    connect(image, &QPushButton::clicked, this, &COptionpageSkin::BrowseImage);
    fileLayout->addWidget(image);
    editors->addWidget(fileGroup);
    editors->addStretch();
    body->addLayout(editors, 1);
    layout->addLayout(body, 1);
}

void COptionpageSkin::ListSkins(const QString &current)
{
    // Messages raised while the skins are listed appear as warning boxes over the page.
    BoxMessages messages(this);
    auto *combo = qobject_cast<QComboBox *>(Control(1155));
    skins_ = SkinPageModel::ListSkins(current, messages);
    combo->clear();
    for (const SkinPageModel::Skin &skin : skins_)
        combo->addItem(skin.designName);
    // Skins are matched by absolute path. With no match the combo keeps the first item, which an
    // empty combo selects on its first addItem; with no skins at all the index is -1.
    for (int i = 0; i < skins_.size(); ++i) {
        if (skins_.at(i).path == QFileInfo(current).absoluteFilePath())
            combo->setCurrentIndex(i);
    }
    // setCurrentIndex does not emit activated, so the chosen skin is loaded here directly.
    OnSkinChosen(combo->currentIndex());
}

bool COptionpageSkin::SaveSkinUserVars()
{
    // A size that was typed but not confirmed is stored first, so the save includes it.
    TakeTypedSize(variables_->currentItem());
    if (model_.SaveIfModified())
        return true;
    QMessageBox::warning(this, QStringLiteral("ZEL7"), kSaveFailed);
    return false;
}

void COptionpageSkin::OnSkinChosen(int index)
{
    // The overrides of the skin being left are written before model_ switches. A failed write
    // shows a warning, and the switch still goes ahead.
    SaveSkinUserVars();
    if (index < 0 || index >= skins_.size())
        return;
    const QString path = skins_.at(index).path;
    qobject_cast<QLineEdit *>(Control(1095))->setText(path);
    BoxMessages messages(this);
    const CSystemSettings &system = services_.system;
    // The model reads the skin at path together with the user file path and the user name from the
    // system settings.
    model_.Select(path, system[SystemSetting::SkinUserfilePath].Value(), system[SystemSetting::UserName].Value(),
                  messages);
    qobject_cast<QLineEdit *>(Control(1156))->setText(QString::number(model_.Design().dlgWidth));
    qobject_cast<QLineEdit *>(Control(1157))->setText(QString::number(model_.Design().dlgHeight));
    variables_->clear();
    for (const SkinPageModel::Variable &variable : model_.Variables()) {
        auto *item = new QListWidgetItem(variable.name, variables_);
        // The kind is kept in the item's UserRole data so VariableOf can rebuild the variable from
        // the item alone.
        item->setData(Qt::UserRole, int(variable.kind));
    }
    // With no variables, the change check is hidden and no row is selected.
    Control(1174)->setVisible(variables_->count() > 0);
    // Selecting row 0 raises currentItemChanged, which shows the first variable.
    if (variables_->count() > 0)
        variables_->setCurrentRow(0);
    // ShowEditors also runs for an empty list, where it hides all three groups.
    ShowEditors();
}

bool COptionpageSkin::CurrentVariable(SkinPageModel::Variable &out) const
{
    return VariableOf(variables_->currentItem(), out);
}

bool COptionpageSkin::VariableOf(const QListWidgetItem *item, SkinPageModel::Variable &out)
{
    // A null item, as when there is no current row, gives false and leaves out unchanged.
    if (!item)
        return false;
    out = {SkinPageModel::Kind(item->data(Qt::UserRole).toInt()), item->text()};
    return true;
}

void COptionpageSkin::ShowVariable()
{
    // A newly shown variable starts with no pending typed size.
    sizeTyped_ = false;
    SkinPageModel::Variable variable;
    if (!CurrentVariable(variable))
        return;
    const SkinPageModel::Shown shown = model_.ValueOf(variable);
    // showing_ stays true through every setter below so their signals store nothing. Each early
    // return clears it first.
    showing_ = true;
    if (variable.kind == SkinPageModel::FontVar) {
        SkinFontSpec spec;
        // When the spec fails to parse, a warning is shown and the editors keep the previous
        // variable's values.
        if (!ParseFontSpec(shown.value, spec)) {
            showing_ = false;
            QMessageBox::warning(this, QStringLiteral("ZEL7"), kFontParseFailed);
            return;
        }
        // A face named as on Windows is shown as the font that stands for it here.
        const QString family = FontSubstitution::Resolve(spec.faceName);
        // A family that is missing from the font database brings a warning that names the face as
        // it is written in the skin.
        if (!QFontDatabase::families().contains(family)) {
            showing_ = false;
            QMessageBox::warning(this, QStringLiteral("ZEL7"),
                                 QStringLiteral("フォント「%1」がインストールされていません").arg(spec.faceName));
            return;
        }
        qobject_cast<QFontComboBox *>(Control(1196))->setCurrentFont(QFont(family));
        FillSizes(family);
        auto *sizes = qobject_cast<QComboBox *>(Control(1197));
        // A height that is in the list is selected. Otherwise it is shown as edit text; for
        // example, 13 against the standard list.
        const int index = sizes->findText(QString::number(spec.height));
        if (index >= 0)
            sizes->setCurrentIndex(index);
        else
            sizes->setEditText(QString::number(spec.height));
        qobject_cast<QCheckBox *>(Control(1175))->setChecked(spec.bold);
        qobject_cast<QCheckBox *>(Control(1177))->setChecked(spec.italic);
        qobject_cast<QCheckBox *>(Control(1176))->setChecked(spec.underline);
        qobject_cast<QCheckBox *>(Control(1178))->setChecked(spec.strikeOut);
    } else if (variable.kind == SkinPageModel::BackImage) {
        qobject_cast<QLineEdit *>(Control(1271))->setText(shown.value);
    } else {
        // Any kind other than a font or a background image is read as a colour in hex text.
        const SkinColor colour = ParseHexColor(shown.value);
        qobject_cast<CColorButton *>(Control(1251))
            ->SetColorRef(CColorButton::ToColorRef(QColor(colour.red, colour.green, colour.blue)));
    }
    // The check shows whether the learner overrides this variable, and ShowEditors then enables
    // the groups to match.
    qobject_cast<QCheckBox *>(Control(1174))->setChecked(shown.overridden);
    showing_ = false;
    ShowEditors();
}

void COptionpageSkin::ShowEditors()
{
    SkinPageModel::Variable variable;
    const bool any = CurrentVariable(variable);
    const bool on = qobject_cast<QCheckBox *>(Control(1174))->isChecked();
    // Font variables show group 1253, background images 1254, and every other kind 1252. With no
    // current variable shownGroup is 0, which hides all three.
    const int shownGroup = !any ? 0
        : variable.kind == SkinPageModel::FontVar ? 1253
        : variable.kind == SkinPageModel::BackImage ? 1254
                                                     : 1252;
    for (int group : {1253, 1252, 1254}) {
        Control(group)->setVisible(group == shownGroup);
        // All three groups follow the check, whether they are visible or hidden.
        Control(group)->setEnabled(on);
    }
}

void COptionpageSkin::StoreVariable()
{
    SkinPageModel::Variable variable;
    if (CurrentVariable(variable))
        StoreEditorsInto(variable);
}

// The size box keeps typing to itself until Enter: a size typed without it is stored when
// the learner leaves the variable or the page is saved (OK), as every other box is read then.
void COptionpageSkin::TakeTypedSize(const QListWidgetItem *item)
{
    SkinPageModel::Variable variable;
    // A store happens only when a typed size is still pending; otherwise nothing is stored.
    if (sizeTyped_ && VariableOf(item, variable))
        StoreEditorsInto(variable);
}

void COptionpageSkin::StoreEditorsInto(const SkinPageModel::Variable &variable)
{
    // Skipped while ShowVariable fills the editors, so the values being shown are not written back
    // as overrides.
    if (showing_)
        return;
    // Whatever is in the size box is stored now, so the pending flag is cleared.
    sizeTyped_ = false;
    const bool on = qobject_cast<QCheckBox *>(Control(1174))->isChecked();
    QString value;
    if (variable.kind == SkinPageModel::FontVar) {
        auto *sizes = qobject_cast<QComboBox *>(Control(1197));
        bool ok = false;
        int size = sizes->currentText().toInt(&ok);
        // Text that is not an integer, such as an empty box, stores size 15.
        if (!ok)
            size = 15;
        value = SkinPageModel::FontText(size, qobject_cast<QCheckBox *>(Control(1175))->isChecked(),
                                        qobject_cast<QCheckBox *>(Control(1177))->isChecked(),
                                        qobject_cast<QCheckBox *>(Control(1176))->isChecked(),
                                        qobject_cast<QCheckBox *>(Control(1178))->isChecked(),
                                        qobject_cast<QFontComboBox *>(Control(1196))->currentFont().family());
    } else if (variable.kind == SkinPageModel::BackImage) {
        value = qobject_cast<QLineEdit *>(Control(1271))->text();
    } else {
        const QColor colour = qobject_cast<CColorButton *>(Control(1251))->Color();
        value = SkinPageModel::ColorText(colour.red(), colour.green(), colour.blue());
    }
    // The state of the change check is passed along with the value on every store.
    model_.SetOverride(variable, on, value);
}

void COptionpageSkin::FillSizes(const QString &family)
{
    auto *sizes = qobject_cast<QComboBox *>(Control(1197));
    // The typed or selected text survives the clearing: it is selected again if the new list has
    // it, and otherwise put back as edit text.
    const QString remembered = sizes->currentText();
    sizes->clear();
    // An empty family leaves the box empty and drops the remembered text.
    if (family.isEmpty())
        return;
    if (QFontDatabase::isScalable(family)) {
        for (int size : kFontSizes)
            sizes->addItem(QString::number(size));
    }
    const int index = sizes->findText(remembered);
    if (index >= 0)
        sizes->setCurrentIndex(index);
    else
        sizes->setEditText(remembered);
}

void COptionpageSkin::OnClicked(int id)
{
    // Only the change check is handled here; the style checks store through their own clicked
    // connections.
    if (id != 1174)
        return;
    StoreVariable();
    ShowEditors();
}

void COptionpageSkin::BrowseSkin()
{
    QString chosen;
    // The dialog opens at the skin path from the user options. When SelectFileDialog returns
    // false, nothing changes.
    if (!SelectFileDialog(this, services_.options[UserOption::Skin7Path].Value(), chosen, QStringLiteral("*.lua"),
                          QStringLiteral("スキンファイルを選択してください"),
                          {{QStringLiteral("ZEL SkinFile (*.lua)"), QStringLiteral("*.lua")}, AllFilesFilter()}, true))
        return;
    // A chosen path that does not exist is refused with a warning, and the path box keeps its old
    // text.
    if (!FileExists(chosen)) {
        QMessageBox::warning(this, QStringLiteral("ZEL7"), QStringLiteral("ファイルが見つかりません。"));
        return;
    }
    // Only the path box is set here.
    qobject_cast<QLineEdit *>(Control(1095))->setText(chosen);
}

void COptionpageSkin::BrowseImage()
{
    auto *edit = qobject_cast<QLineEdit *>(Control(1271));
    QString chosen;
    // The dialog offers bitmaps only and starts from the current image path.
    if (!SelectFileDialog(this, edit->text(), chosen, QStringLiteral("*.bmp"), QStringLiteral("背景画像の選択"),
                          {{QStringLiteral("Bitmap File (*.bmp)"), QStringLiteral("*.bmp")}}, true))
        return;
    if (!FileExists(chosen)) {
        QMessageBox::warning(this, QStringLiteral("ZEL7"), QStringLiteral("ファイルが見つかりません。"));
        return;
    }
    edit->setText(chosen);
    // The new path is stored at once, under the current state of the change check.
    StoreVariable();
}
