/*
 * Builds the file page: a grid of eleven path rows, each a label, a line edit and a browse button
 * registered under ids from a static table, followed by a backup check box. Browse picks a folder
 * for rows with an empty pattern and a file otherwise. The choice is written into the row's edit
 * only when the dialog succeeds and, for a file, the file exists.
 */
#include "app/options/COptionpageFile.h"

#include "app/options/OptionPageIds.h"
#include "platform/FileDialogs.h"
#include "platform/FileUtils.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

const QString COptionpageFile::kDatabaseCaution =
    QStringLiteral("誤ったデータベースファイルを指定すると、最悪の場合、ZELが起動しなくなります。\n"
                   "それでも、データベースファイル名を変更しますか？");

namespace {

const char *const kPronounceTitle = "発音記号辞書ファイルを選択してください";

} // namespace

COptionpageFile::COptionpageFile(OptionDialogServices &services, QWidget *parent)
    : COptionPage(OptionPage::kFile, services, parent)
{
    // Static so that the row reference captured by each button's lambda stays valid after the
    // constructor returns.
    static const PathRow rows[] = {
        {1094, "データベース", 1016, "*.zeldb7", "ZEL DatabaseFile の設定", "ZEL DB7 File(*.zeldb7)"},
        {1097, "Web辞書設定ファイル", 1020, "*.ini", "Web辞書設定ファイルを選択してください", "ZEL WebDicIni (*.ini)"},
        {1098, "音声再生WAVファイルの格納フォルダ", 1021, "", "", ""},
        {1099, "発音記号辞書ファイル1", 1022, "*.zpddic", kPronounceTitle, "ZEL Pronouncing Dictionary (*.zpddic)"},
        {1102, "発音記号辞書ファイル2", 1025, "*.zpdidx", kPronounceTitle, "ZEL Pronouncing Dictionary (*.zpdidx)"},
        {1100, "発音記号画像ファイル", 1023, "*.bmp", "発音記号画像ファイルを選択してください",
         "Pronouncing Image Bitmap (*.bmp)"},
        {1101, "スキンカスタマイズファイル", 1024, "*.ini", "スキンカスタマイズファイルを選択してください",
         "Skin User Customize File (*.ini)"},
        {1103, "発音記号変換表ファイル", 1026, "*.txt", "発音記号変換表ファイルの設定", "CMU to IPA Map File (*.txt)"},
        {1104, "ZelAgent 音声エンジン定義ファイル", 1027, "*.txt", "ZelAgent 音声エンジン定義ファイルの設定",
         "ZelAgent Lang-Definition File (*.txt)"},
        {1105, "印刷テンプレート用フォルダ", 1028, "", "", ""},
        {1106, "カード印刷テンプレート用フォルダ", 1029, "", "", ""},
    };
    // Label, path and chooser on one line each, so all eleven fit the smallest screen.
    auto *grid = new QGridLayout(this);
    int line = 0;
    for (const PathRow &row : rows) {
        auto *edit = Register(new QLineEdit(this), row.edit);
        edit->setMinimumWidth(120);
        auto *label = new QLabel(QString::fromUtf8(row.label), this);
        label->setBuddy(edit);
        auto *button = Register(new QPushButton(QStringLiteral("参照"), this), row.button);
        connect(button, &QPushButton::clicked, this, [this, &row] { Browse(row); });
        grid->addWidget(label, line, 0);
        grid->addWidget(edit, line, 1);
        // line++ after the last column moves to the next grid row; after the loop line is 11, the
        // check box takes row 11 and row 12 takes the spare height.
        grid->addWidget(button, line++, 2);
    }
    grid->addWidget(AddCheck(1331, QStringLiteral("バックアップファイルを作成する")), line++, 0, 1, 3);
    grid->setRowStretch(line, 1);
    grid->setColumnStretch(1, 1);
}

void COptionpageFile::Browse(const PathRow &row)
{
    auto *edit = qobject_cast<QLineEdit *>(Control(row.edit));
    QString chosen;
    // An empty pattern marks a folder row, such as the WAV folder and the two template folders.
    if (QString::fromUtf8(row.pattern).isEmpty()) {
        if (BrowseForFolder(this, edit->text(), chosen))
            edit->setText(chosen);
        return;
    }
    // Only the database row, edit 1094, asks for confirmation first; any answer but Yes leaves the
    // path as it was.
    if (row.edit == 1094
        && QMessageBox::warning(this, QStringLiteral("CAUTION!"), kDatabaseCaution, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    const QString pattern = QString::fromUtf8(row.pattern);
    // The filter list holds the row's own filter followed by the all-files filter.
    if (!SelectFileDialog(this, edit->text(), chosen, pattern, QString::fromUtf8(row.title),
                          {{QString::fromUtf8(row.filter), pattern}, AllFilesFilter()}, true))
        return;
    // A chosen path that does not exist is reported and not written.
    if (!FileExists(chosen)) {
        QMessageBox::warning(this, QStringLiteral("ZEL7"), QStringLiteral("ファイルが見つかりません"));
        return;
    }
    edit->setText(chosen);
}
