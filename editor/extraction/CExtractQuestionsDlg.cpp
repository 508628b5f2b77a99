/*
 * A dialog that builds a new question set from a source set, keeping only the questions whose
 * answers do or do not match those of a reference set. Two choose buttons fill the source and
 * reference ids and names, and once both are chosen an output name is proposed. accept checks
 * every input in turn and asks QuestionExtraction for the matching question ids. After the maker
 * confirms, it creates the set and stores its id in createdSid_. The example lists show the effect
 * of the selected mode on small sample rows.
 */
#include "editor/extraction/CExtractQuestionsDlg.h"

#include "db/zdb3/ElementName.h"
#include "db/zdb3/ElementTree.h"
#include "editor/extraction/CSelectSectionDlg.h"
#include "editor/extraction/QuestionExtraction.h"
#include "platform/ControlIds.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Caption of every message Tell shows.
const QString kCaption = QStringLiteral("ZelEditor");

// Kept as UTF-8 char pointers and converted to QString where each row is added.
struct Example
{
    const char *answer;
    const char *question;
};

// The reference example holds apple, lemon and pineapple. So match mode keeps apple and pineapple
// from these three rows, and difference mode keeps only orange.
const Example kApple{"apple", "An apple is a round fruit with..."};
const Example kOrange{"orange", "An orange is a round juicy fruit with..."};
const Example kPineapple{"pineapple", "A pineapple is a large oval fruit that grows in ..."};

// The lists take no focus, so tabbing skips them. Their background colour matches the name box
// they illustrate.
QTreeWidget *ExampleList(QWidget *parent, int id, const QColor &background)
{
    auto *list = new QTreeWidget(parent);
    ControlIds::Assign(list, id);
    list->setHeaderLabels({QStringLiteral("answer"), QStringLiteral("question")});
    list->setColumnWidth(0, 70);
    list->setColumnWidth(1, 100);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setFocusPolicy(Qt::NoFocus);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, background);
    list->setPalette(palette);
    list->setMinimumHeight(90);
    return list;
}

void AddExample(QTreeWidget *list, const char *answer, const QString &question)
{
    // The item is parented to the list, which owns it; clear() in ShowModeExample deletes it.
    new QTreeWidgetItem(list, {QString::fromUtf8(answer), question});
}

QLineEdit *NameBox(QWidget *parent, int id, const QColor &background, bool readOnly)
{
    auto *box = new QLineEdit(parent);
    ControlIds::Assign(box, id);
    box->setReadOnly(readOnly);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, background);
    box->setPalette(palette);
    return box;
}

} // namespace

CExtractQuestionsDlg::CExtractQuestionsDlg(sqliteplus::StatementPtr handle, int presetSid, QWidget *parent)
    : QDialog(parent), handle_(std::move(handle))
{
    setWindowTitle(QStringLiteral("問題集の抽出・差分"));
    // Red marks the source, blue the reference and green the output, in both the name boxes and
    // the example lists.
    const QColor red(0xFF, 0x80, 0x80), blue(0xC0, 0xC0, 0xFF), green(0x80, 0xFF, 0x80);

    auto *explanation = new QLabel(
        QStringLiteral("\n この画面では，\n\n　「抽出問題集」\n\n から\n\n　「参照問題集」\n\n の正解文と一致する問題のみ，\n"
                       " または一致しない問題のみを抽出し，\n\n　「出力問題集」\n\n を作成することが出来ます．"),
        this);
    ControlIds::Assign(explanation, kExplanationId);
    explanation->setAutoFillBackground(true);
    explanation->setStyleSheet(QStringLiteral("background: white; padding: 4px;"));
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    sourceName_ = NameBox(this, kSourceNameId, red, true);
    referenceName_ = NameBox(this, kReferenceNameId, blue, true);
    // Only the output name can be typed. The other two names are filled only by choosing a set.
    outputName_ = NameBox(this, kOutputNameId, green, false);
    auto *chooseSource = new QPushButton(QStringLiteral("選択(&A)"), this);
    auto *chooseReference = new QPushButton(QStringLiteral("選択(&B)"), this);
    ControlIds::Assign(chooseSource, kChooseSourceId);
    ControlIds::Assign(chooseReference, kChooseReferenceId);
    chooseSource->setAutoDefault(false);
    chooseReference->setAutoDefault(false);

    QTreeWidget *sourceExample = ExampleList(this, 1090, red);
    QTreeWidget *referenceExample = ExampleList(this, 1091, blue);
    outputExample_ = ExampleList(this, kOutputExampleId, green);
    for (const Example &e : {kApple, kOrange, kPineapple})
        AddExample(sourceExample, e.answer, QString::fromUtf8(e.question));
    AddExample(referenceExample, "apple", QStringLiteral("りんご"));
    AddExample(referenceExample, "lemon", QStringLiteral("レモン"));
    AddExample(referenceExample, "pineapple", QStringLiteral("パイナップル"));

    modeText_ = new QLabel(this);
    ControlIds::Assign(modeText_, kModeTextId);
    modeText_->setAlignment(Qt::AlignCenter);
    modeText_->setStyleSheet(QStringLiteral("background: white; font-weight: bold;"));

    match_ = new QRadioButton(QStringLiteral("一致モード(&E)"), this);
    difference_ = new QRadioButton(QStringLiteral("差分モード(&D)"), this);
    ControlIds::Assign(match_, kMatchModeId);
    ControlIds::Assign(difference_, kDifferenceModeId);
    match_->setChecked(true);
    // The two radio buttons share a parent and exclude each other, so checking difference_
    // unchecks match_ and fires this toggled signal. One connection therefore covers both modes.
    connect(match_, &QRadioButton::toggled, this, &CExtractQuestionsDlg::ShowModeExample);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *run = buttons->addButton(QStringLiteral("抽出実行(&O)"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    run->setDefault(true);
    ControlIds::Assign(run, 1);
    ControlIds::Assign(cancel, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // After each successful choice the output name is proposed again, which overwrites any name
    // already typed.
    connect(chooseSource, &QPushButton::clicked, this, [this] {
        if (ChooseSet(QStringLiteral("抽出元となる問題集を選んでください"), sourceSid_, sourceName_))
            ProposeOutputName();
    });
    connect(chooseReference, &QPushButton::clicked, this, [this] {
        if (ChooseSet(QStringLiteral("抽出の基準となる問題集を選んでください"), referenceSid_, referenceName_))
            ProposeOutputName();
    });

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("抽出問題集"), this), 0, 0);
    grid->addWidget(sourceName_, 0, 1);
    grid->addWidget(chooseSource, 0, 2);
    grid->addWidget(sourceExample, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("参照問題集"), this), 2, 0);
    grid->addWidget(referenceName_, 2, 1);
    grid->addWidget(chooseReference, 2, 2);
    grid->addWidget(referenceExample, 3, 0, 1, 3);
    grid->addWidget(modeText_, 4, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("出力問題集"), this), 5, 0);
    grid->addWidget(outputName_, 5, 1, 1, 2);
    grid->addWidget(outputExample_, 6, 0, 1, 3);
    auto *modes = new QHBoxLayout;
    modes->addWidget(match_);
    modes->addWidget(difference_);
    modes->addStretch(1);
    grid->addLayout(modes, 7, 0, 1, 3);

    auto *columns = new QHBoxLayout;
    columns->addWidget(explanation, 2);
    columns->addLayout(grid, 5);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons);

    // Fills the output example for the initial match mode.
    ShowModeExample();
    // Only an element whose type is above kFolderType is taken as a set. A negative id, a folder
    // or the root leaves the source unchosen.
    if (presetSid >= 0 && zdb3::GetElementType(handle_, presetSid) > zdb3::kFolderType) {
        QString name;
        zdb3::LoadElementName(handle_, name, presetSid);
        sourceSid_ = presetSid;
        sourceName_->setText(name);
    }
}

void CExtractQuestionsDlg::ShowModeExample()
{
    outputExample_->clear();
    if (match_->isChecked()) {
        AddExample(outputExample_, kApple.answer, QString::fromUtf8(kApple.question));
        AddExample(outputExample_, kPineapple.answer, QString::fromUtf8(kPineapple.question));
        modeText_->setText(QStringLiteral("一致"));
    } else {
        AddExample(outputExample_, kOrange.answer, QString::fromUtf8(kOrange.question));
        modeText_->setText(QStringLiteral("差分"));
    }
}

bool CExtractQuestionsDlg::ChooseSet(const QString &prompt, int &sid, QLineEdit *name)
{
    // Reopens the chooser, with the previous id selected, until a set is chosen or the chooser is
    // cancelled. A cancel leaves sid and the name box as they were.
    for (;;) {
        CSelectSectionDlg chooser(handle_, this);
        chooser.SetMessage(prompt);
        chooser.SetSelectedId(sid);
        if (chooser.exec() != QDialog::Accepted)
            return false;
        const int chosen = chooser.SelectedId();
        if (chosen > 0 && zdb3::GetElementType(handle_, chosen) > zdb3::kFolderType) {
            QString chosenName;
            zdb3::LoadElementName(handle_, chosenName, chosen);
            sid = chosen;
            name->setText(chosenName);
            return true;
        }
        Tell(QStringLiteral("問題集を選んでください"));
    }
}

void CExtractQuestionsDlg::ProposeOutputName()
{
    // A name is proposed only once both sets have been chosen.
    if (sourceSid_ >= 0 && referenceSid_ >= 0)
        outputName_->setText(QuestionExtraction::DefaultOutputName(sourceName_->text(), referenceName_->text()));
}

void CExtractQuestionsDlg::Tell(const QString &text)
{
    QMessageBox::information(this, kCaption, text);
}

// Each failed check returns with the dialog still open. Only a created set reaches
// QDialog::accept. The checks run in order: source, reference, output name, finding the questions,
// then confirmation.
void CExtractQuestionsDlg::accept()
{
    if (sourceSid_ < 0)
        return Tell(QStringLiteral("抽出問題集を選んでください"));
    if (referenceSid_ < 0)
        return Tell(QStringLiteral("参照問題集を選んでください"));
    const QString name = outputName_->text();
    const QString nameError = zdb3::ElementNameError(name, QStringLiteral("出力問題集"));
    if (!nameError.isEmpty()) {
        outputName_->setFocus();
        return Tell(nameError);
    }
    const auto mode = match_->isChecked() ? QuestionExtraction::Mode::Match : QuestionExtraction::Mode::Difference;
    std::vector<int> qids;
    if (!QuestionExtraction::FindQuestionIds(handle_, sourceSid_, referenceSid_, mode, qids))
        return Tell(QStringLiteral("問題集を作れませんでした"));
    if (qids.empty())
        return Tell(QStringLiteral("一致する問題が見つかりませんでした"));
    const QString question =
        QStringLiteral("%1 個の問題が見つかりました．問題集を作成してもよろしいですか？").arg(qids.size());
    // Answering No leaves the dialog open with every choice kept.
    if (QMessageBox::question(this, QStringLiteral("生成確認"), question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QString createdName;
    // A negative id means no set was made. The success message names createdName, as filled in by
    // CreateSet.
    createdSid_ = QuestionExtraction::CreateSet(handle_, name, qids, createdName);
    if (createdSid_ < 0)
        return Tell(QStringLiteral("問題集を作れませんでした"));
    Tell(QStringLiteral("問題集「%1」を作成しました").arg(createdName));
    QDialog::accept();
}
