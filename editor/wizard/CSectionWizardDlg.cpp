/*
 * Runs a six-page wizard that turns a text into the rows of a new question set. Leaving the input
 * page checks the chosen source and loads its lines into sourceLines_. Entering pages 2 and 3
 * extracts words into rows_, and entering page 4 translates them and proposes a name. The finish
 * button then hands rows_ and the name to SectionWizardWriter. pageIndex_ drives it all: OnNext
 * and OnBack change it, ShowPage sets the controls for it, and EnterPage redoes the work of the
 * page reached in either direction. All pages are built once in the stack, so their fields keep
 * their values while the user moves back and forth.
 */
#include "editor/wizard/CSectionWizardDlg.h"

#include "db/zdb3/ElementName.h"
#include "editor/wizard/SectionWizardWriter.h"
#include "editor/wizard/UrlTextFetcher.h"
#include "editor/wizard/WizardTextSource.h"
#include "editor/wizard/WizardTranslator.h"
#include "editor/wizard/WordExtractor.h"
#include "platform/ControlIds.h"
#include "platform/FileDialogs.h"
#include "platform/Trace.h"
#include "tools/CDdeClient.h"
#include "tools/CPdicLink.h"
#include "tools/DdePdicRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("ZelEditor");

// Indexed by pageIndex_ in ShowPage, so it must hold exactly kPageCount titles in page order.
const char *const kTitles[CSectionWizardDlg::kPageCount] = {
    "問題集作成ウィザード (1/6) : 入力設定",      "問題集作成ウィザード (2/6) : モード選択",
    "問題集作成ウィザード (3/6) : オプション設定", "問題集作成ウィザード (4/6) : 翻訳",
    "問題集作成ウィザード (5/6) : プロパティ設定", "問題集作成ウィザード (6/6) : 完了",
};

const QColor kBackground(224, 240, 224);

// Without auto-default, a focused button never takes the default role that ShowPage gives to next_
// or finish_, so Enter keeps moving forward.
QPushButton *Button(QWidget *parent, const QString &text, int id)
{
    auto *button = new QPushButton(text, parent);
    ControlIds::Assign(button, id);
    button->setAutoDefault(false);
    return button;
}

} // namespace

CSectionWizardDlg::CSectionWizardDlg(sqliteplus::StatementPtr handle, QWidget *parent)
    : QDialog(parent), handle_(std::move(handle))
{
    setWindowTitle(QStringLiteral("問題集作成ウィザード"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);

    auto *stepList = new QVBoxLayout;
    // One id and one text per page, in page order; ShowPage enables steps_[i] by the same index.
    const int stepIds[] = {1079, 1083, 1084, 1081, 1085, 1082};
    const char *const stepTexts[] = {"入力設定", "→　モード設定", "→　オプション", "→　翻訳", "→　プロパティ", "→　完了"};
    for (int i = 0; i < kPageCount; ++i) {
        auto *step = new QLabel(QString::fromUtf8(stepTexts[i]), this);
        ControlIds::Assign(step, stepIds[i]);
        steps_.append(step);
        stepList->addWidget(step);
    }
    stepList->addStretch(1);

    pages_ = new QStackedWidget(this);
    // The order here is the page index that ShowPage, EnterPage and LeavePage test: 0 input, 2
    // options, 3 translation, 4 properties, 5 finish.
    for (QWidget *page : {MakeInputPage(), MakeModePage(), MakeOptionPage(), MakeTranslatePage(),
                          MakePropertyPage(), MakeFinishPage()})
        pages_->addWidget(page);

    sourceText_ = new QPlainTextEdit(this);
    ControlIds::Assign(sourceText_, kSourceTextId);
    sourceText_->setReadOnly(true);
    rowList_ = new QTreeWidget(this);
    ControlIds::Assign(rowList_, kRowListId);
    // Column order matches the texts ShowRows puts in each item: answer, question, description.
    rowList_->setHeaderLabels({QStringLiteral("正解文"), QStringLiteral("問題文"), QStringLiteral("解説文")});
    rowList_->setColumnWidth(0, 120);
    rowList_->setColumnWidth(1, 150);
    rowList_->setRootIsDecorated(false);
    rowList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *results = new QHBoxLayout;
    results->addWidget(sourceText_, 2);
    results->addWidget(rowList_, 3);

    back_ = Button(this, QStringLiteral("戻る(&B)"), kBackId);
    next_ = Button(this, QStringLiteral("次へ(&N)"), kNextId);
    QPushButton *cancel = Button(this, QStringLiteral("キャンセル"), kCancelId);
    finish_ = Button(this, QStringLiteral("完了(&F)"), kFinishId);
    next_->setDefault(true);
    connect(back_, &QPushButton::clicked, this, &CSectionWizardDlg::OnBack);
    connect(next_, &QPushButton::clicked, this, &CSectionWizardDlg::OnNext);
    // Goes through the overridden reject, so cancelling asks first.
    connect(cancel, &QPushButton::clicked, this, &CSectionWizardDlg::reject);
    connect(finish_, &QPushButton::clicked, this, &CSectionWizardDlg::OnFinish);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : {back_, next_, cancel, finish_})
        buttons->addWidget(button);

    auto *right = new QVBoxLayout;
    right->addWidget(pages_);
    right->addLayout(results, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(stepList);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(720, 500);

    // Puts the radio buttons and read-only states in line with sourceKind_ before the first page
    // shows; ShowPage then sets the controls for page 0.
    ChooseSourceKind(WizardTextSource::kFile);
    ShowPage();
}

CSectionWizardDlg::~CSectionWizardDlg() = default;

QWidget *CSectionWizardDlg::MakeInputPage()
{
    auto *page = new QWidget(this);
    fromFile_ = new QRadioButton(QStringLiteral("ファイルから入力(&F)"), page);
    fromBox_ = new QRadioButton(
        QStringLiteral("入力ボックスから入力(&B) 　： 下記入力ボックスに文書を入力してください"), page);
    fromWeb_ = new QRadioButton(QStringLiteral("Web サイトから入力(&W)"), page);
    filePath_ = new QLineEdit(page);
    auto *browse = Button(page, QStringLiteral("参照(&B)"), 1081);
    boxText_ = new QPlainTextEdit(page);
    url_ = new QLineEdit(page);
    ControlIds::Assign(fromFile_, 1080);
    ControlIds::Assign(fromBox_, 1082);
    ControlIds::Assign(fromWeb_, 1083);
    ControlIds::Assign(filePath_, 1046);
    ControlIds::Assign(boxText_, 1048);
    ControlIds::Assign(url_, 1102);
    // clicked, not toggled, is used so that the setChecked calls inside ChooseSourceKind do not
    // trigger these handlers again.
    connect(fromFile_, &QRadioButton::clicked, this, [this] { ChooseSourceKind(WizardTextSource::kFile); });
    connect(fromBox_, &QRadioButton::clicked, this, [this] { ChooseSourceKind(WizardTextSource::kTextBox); });
    connect(fromWeb_, &QRadioButton::clicked, this, [this] { ChooseSourceKind(WizardTextSource::kWebPage); });
    connect(browse, &QPushButton::clicked, this, &CSectionWizardDlg::BrowseFile);
    // The focus entering a field chooses its source.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now == filePath_)
            ChooseSourceKind(WizardTextSource::kFile);
        else if (now == boxText_)
            ChooseSourceKind(WizardTextSource::kTextBox);
        else if (now == url_)
            ChooseSourceKind(WizardTextSource::kWebPage);
    });

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(filePath_, 1);
    fileRow->addWidget(browse);
    auto *urlRow = new QHBoxLayout;
    auto *urlLabel = new QLabel(QStringLiteral("URL(&U)"), page);
    // With the buddy, Alt+U focuses url_, and the focus handler above then chooses the web source.
    urlLabel->setBuddy(url_);
    urlRow->addWidget(urlLabel);
    urlRow->addWidget(url_, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(fromFile_);
    layout->addLayout(fileRow);
    layout->addWidget(fromBox_);
    layout->addWidget(boxText_, 1);
    layout->addWidget(fromWeb_);
    layout->addLayout(urlRow);
    return page;
}

QWidget *CSectionWizardDlg::MakeModePage()
{
    auto *page = new QWidget(this);
    auto *words = new QRadioButton(QStringLiteral("単語抽出モード"), page);
    auto *delimited = new QRadioButton(QStringLiteral("区切りモード"), page);
    ControlIds::Assign(words, 1085);
    ControlIds::Assign(delimited, 1086);
    words->setChecked(true);
    // Only the word mode can be chosen; nothing reads this page's buttons.
    delimited->setEnabled(false);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(words);
    layout->addWidget(new QLabel(QStringLiteral("　文書から英単語を抜き出して，一語を一問にします．\n"
                                                "　例） The cat sat. → The / cat / sat"),
                                 page));
    layout->addWidget(delimited);
    layout->addWidget(new QLabel(QStringLiteral("　区切り文字で分けた行から問題を作ります（このモードは選べません）．"), page));
    layout->addStretch(1);
    return page;
}

QWidget *CSectionWizardDlg::MakeOptionPage()
{
    auto *page = new QWidget(this);
    stripTags_ = new QCheckBox(QStringLiteral("HTML のタグを削除する【推奨】(&S)"), page);
    // The box has no text of its own; the label after the spin box completes its sentence.
    skipShort_ = new QCheckBox(page);
    minLength_ = new QSpinBox(page);
    ControlIds::Assign(stripTags_, 1087);
    ControlIds::Assign(skipShort_, 1088);
    ControlIds::Assign(minLength_, 1047);
    stripTags_->setChecked(true);
    skipShort_->setChecked(true);
    // Lengths run from 0 to 99, starting at 3.
    minLength_->setRange(0, 99);
    minLength_->setValue(3);
    auto *lengthLabel = new QLabel(QStringLiteral("文字以下の単語は抽出しない(&L)"), page);
    lengthLabel->setBuddy(minLength_);
    auto *lengthRow = new QHBoxLayout;
    lengthRow->addWidget(skipShort_);
    lengthRow->addWidget(minLength_);
    lengthRow->addWidget(lengthLabel);
    lengthRow->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(stripTags_);
    layout->addLayout(lengthRow);
    layout->addStretch(1);
    return page;
}

QWidget *CSectionWizardDlg::MakeTranslatePage()
{
    auto *page = new QWidget(this);
    translate_ = new QCheckBox(QStringLiteral("翻訳を行う(&T)"), page);
    usePdic_ = new QCheckBox(QStringLiteral("PDIC から訳語を取得する(&P)"), page);
    deleteUntranslated_ = new QCheckBox(QStringLiteral("訳語が見つからなかった行を削除する(&D)"), page);
    ControlIds::Assign(translate_, 1088);
    ControlIds::Assign(usePdic_, 1089);
    ControlIds::Assign(deleteUntranslated_, 1090);
    // Translation and the dictionary lookup start on, and deleting untranslated rows starts off.
    translate_->setChecked(true);
    usePdic_->setChecked(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(translate_);
    layout->addWidget(usePdic_);
    layout->addWidget(deleteUntranslated_);
    layout->addStretch(1);
    return page;
}

QWidget *CSectionWizardDlg::MakePropertyPage()
{
    auto *page = new QWidget(this);
    setName_ = new QLineEdit(page);
    ControlIds::Assign(setName_, 1047);
    // The length cap only limits typing; LeavePage still checks the name with ElementNameError.
    setName_->setMaxLength(zdb3::kMaxElementNameLength);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("問題集の名称"), page));
    layout->addWidget(setName_);
    layout->addStretch(1);
    return page;
}

QWidget *CSectionWizardDlg::MakeFinishPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("問題集を作る準備ができました！\n\n完了ボタンを押してください．"), page));
    layout->addStretch(1);
    return page;
}

QWidget *CSectionWizardDlg::Page(int index) const
{
    return pages_->widget(index);
}

// Each setter fills a field and chooses its source, just as typing into that field after focusing
// it would.
void CSectionWizardDlg::SetFileSource(const QString &path)
{
    filePath_->setText(path);
    ChooseSourceKind(WizardTextSource::kFile);
}

void CSectionWizardDlg::SetTextSource(const QString &text)
{
    boxText_->setPlainText(text);
    ChooseSourceKind(WizardTextSource::kTextBox);
}

void CSectionWizardDlg::SetWebSource(const QString &url)
{
    url_->setText(url);
    ChooseSourceKind(WizardTextSource::kWebPage);
}

void CSectionWizardDlg::SetSetName(const QString &name)
{
    setName_->setText(name);
}

QString CSectionWizardDlg::SetName() const
{
    return setName_->text();
}

// Keeps sourceKind_, the three radio buttons and the read-only states in step. The file path field
// is never made read-only; only the box and the URL lock when not chosen.
void CSectionWizardDlg::ChooseSourceKind(int kind)
{
    sourceKind_ = kind;
    fromFile_->setChecked(kind == WizardTextSource::kFile);
    fromBox_->setChecked(kind == WizardTextSource::kTextBox);
    fromWeb_->setChecked(kind == WizardTextSource::kWebPage);
    boxText_->setReadOnly(kind != WizardTextSource::kTextBox);
    url_->setReadOnly(kind != WizardTextSource::kWebPage);
}

void CSectionWizardDlg::BrowseFile()
{
    QString path;
    const QList<FileFilter> filters = {
        {QStringLiteral("Supported Files (*.txt;*.csv;*.html;*.htm)"), QStringLiteral("*.txt;*.csv;*.html;*.htm")}};
    // A true result fills the path field and chooses the file source. A false result with a path
    // filled in is told as a missing file, and a false result with no path shows nothing.
    if (SelectFileDialog(this, filePath_->text(), path, QStringLiteral("*.txt"), QStringLiteral("入力ファイルの設定"),
                         filters, true)) {
        SetFileSource(path);
    } else if (!path.isEmpty()) {
        Tell(QStringLiteral("ファイルが見つかりませんでした (") + path + u')');
    }
}

void CSectionWizardDlg::Tell(const QString &text)
{
    QMessageBox::information(this, kCaption, text);
}

// On page 0, Back and Finish are disabled and Next is the default. On page 5, Next is disabled and
// Finish is enabled and becomes the default. Steps up to the current one are enabled, the rest are
// greyed.
void CSectionWizardDlg::ShowPage()
{
    for (int i = 0; i < kPageCount; ++i)
        steps_[i]->setEnabled(pageIndex_ >= i);
    back_->setEnabled(pageIndex_ > 0);
    next_->setEnabled(pageIndex_ < kPageCount - 1);
    finish_->setEnabled(pageIndex_ == kPageCount - 1);
    (pageIndex_ == kPageCount - 1 ? finish_ : next_)->setDefault(true);
    setWindowTitle(QString::fromUtf8(kTitles[pageIndex_]));
    pages_->setCurrentIndex(pageIndex_);
    // From page 2 on the text and the rows below take the room the page does not need.
    pages_->setMaximumHeight(pageIndex_ >= 2 ? pages_->currentWidget()->sizeHint().height() : QWIDGETSIZE_MAX);
    sourceText_->setVisible(pageIndex_ >= 2);
    rowList_->setVisible(pageIndex_ >= 2);
}

// Runs after ShowPage on every arrival, including Back. Returning to page 3 re-extracts and drops
// any translations. Returning to page 2 re-extracts with default options, and returning to page 4
// translates again.
void CSectionWizardDlg::EnterPage()
{
    switch (pageIndex_) {
    case 2:
        sourceText_->setPlainText(sourceLines_.join(u'\n'));
        // false uses the default WordExtractionOptions; the option page's choices apply only once
        // page 3 is entered.
        ExtractWords(false);
        break;
    case 3:
        ExtractWords(true);
        break;
    case 4:
        // The default name is only proposed when translation succeeds and the field is still
        // empty, so a name the user typed or set is kept.
        if (Translate() && setName_->text().isEmpty())
            setName_->setText(WizardTextSource::DefaultSetName(WizardTextSource::Kind(sourceKind_),
                                                               filePath_->text(), url_->text(),
                                                               QDateTime::currentSecsSinceEpoch()));
        break;
    default:
        break;
    }
}

void CSectionWizardDlg::OnNext()
{
    // LeavePage must succeed before the index moves, so a failed check or load keeps the user on
    // the current page.
    if (pageIndex_ >= kPageCount - 1 || !LeavePage())
        return;
    ++pageIndex_;
    // ShowPage runs before EnterPage, so the new page is already shown while extraction or
    // translation reports progress in the title.
    ShowPage();
    EnterPage();
}

void CSectionWizardDlg::OnBack()
{
    // Going back skips LeavePage, so nothing is checked on the way back.
    if (pageIndex_ == 0)
        return;
    --pageIndex_;
    ShowPage();
    EnterPage();
}

bool CSectionWizardDlg::LeavePage()
{
    // The source is loaded only after the check passes; a failed load keeps the wizard on page 0.
    if (pageIndex_ == 0)
        return CheckInputPage() && LoadSource();
    if (pageIndex_ == 4) {
        const QString name = setName_->text();
        if (name.isEmpty()) {
            Tell(QStringLiteral("問題集の名称を入力してください"));
            return false;
        }
        const QString nameError = zdb3::ElementNameError(name, QStringLiteral("問題集の名称"));
        if (!nameError.isEmpty()) {
            Tell(nameError);
            return false;
        }
    }
    return true;
}

// Returns true only when the chosen source has something to read. A file must exist as a regular
// file. Box text must be non-empty, though whitespace alone passes. A URL must be non-empty after
// trimming; the default branch covers the web source.
bool CSectionWizardDlg::CheckInputPage()
{
    switch (sourceKind_) {
    case WizardTextSource::kFile:
        if (filePath_->text().isEmpty()) {
            Tell(QStringLiteral("ファイルを指定してください"));
            return false;
        }
        if (!QFileInfo(filePath_->text()).isFile()) {
            Tell(QStringLiteral("ファイルが見つかりませんでした"));
            return false;
        }
        return true;
    case WizardTextSource::kTextBox:
        if (boxText_->toPlainText().isEmpty()) {
            Tell(QStringLiteral("入力ボックスに文書を入力してください"));
            return false;
        }
        return true;
    default:
        if (url_->text().trimmed().isEmpty()) {
            Tell(QStringLiteral("URL を入力してください"));
            return false;
        }
        TracePrintf("check OK\n");
        return true;
    }
}

bool CSectionWizardDlg::LoadSource()
{
    // Cleared first, so a failed load leaves no lines from an earlier source.
    sourceLines_.clear();
    switch (sourceKind_) {
    case WizardTextSource::kFile:
        if (!WizardTextSource::LoadFile(filePath_->text(), sourceLines_)) {
            Tell(QStringLiteral("ファイルを開けませんでした"));
            return false;
        }
        return true;
    case WizardTextSource::kTextBox:
        sourceLines_ = WizardTextSource::SplitLines(boxText_->toPlainText());
        return true;
    default:
        if (!FetchWebPage(url_->text().trimmed())) {
            Tell(QStringLiteral("データの取得に失敗しました"));
            return false;
        }
        return true;
    }
}

bool CSectionWizardDlg::FetchWebPage(const QString &address)
{
    // fromUserInput accepts addresses without a scheme, such as a bare host name, and turns them
    // into a full URL.
    const QUrl url = QUrl::fromUserInput(address);
    TracePrintf(" server : %s\n obj : %s\n, port : %d\n type : %s\n", qUtf8Printable(url.host()),
                qUtf8Printable(url.path()), url.port(url.scheme() == QLatin1String("https") ? 443 : 80),
                qUtf8Printable(url.scheme()));
    // The fetcher lives only for this call; Start returns false when nothing could be started.
    UrlTextFetcher fetcher;
    if (!fetcher.Start(url))
        return false;
    // The page loads while a small window with a cancel button waits for it.
    QDialog waiting(this);
    waiting.setWindowTitle(QStringLiteral("問題集作成ウィザード"));
    auto *layout = new QVBoxLayout(&waiting);
    layout->addWidget(new QLabel(QStringLiteral("データを取得しています．しばらくお待ちください..."), &waiting));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &waiting);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(buttons);
    // Cancel goes to the fetcher rather than closing the window; the fetch then ends as failed,
    // emits Finished, and that accepts the window.
    connect(buttons, &QDialogButtonBox::rejected, &fetcher, &UrlTextFetcher::Cancel);
    connect(&fetcher, &UrlTextFetcher::Finished, &waiting, &QDialog::accept);
    // A fetch that already ended inside Start has emitted Finished before this window existed, so
    // running exec would wait for a signal that never comes.
    if (fetcher.IsRunning())
        waiting.exec();
    if (!fetcher.Succeeded()) {
        TracePrintf("%s\n", qUtf8Printable(fetcher.Failure()));
        return false;
    }
    // The body is decoded using the reply's content type, then split into lines like the other
    // sources.
    sourceLines_ = WizardTextSource::SplitLines(WizardTextSource::DecodePage(fetcher.Body(), fetcher.ContentType()));
    return true;
}

void CSectionWizardDlg::ExtractWords(bool withOptions)
{
    WordExtractionOptions options;
    if (withOptions) {
        options.stripTags = stripTags_->isChecked();
        options.skipShortWords = skipShort_->isChecked();
        options.minLength = minLength_->value();
    }
    // The title shows the extraction percentage while it runs and is restored afterwards.
    const QString title = windowTitle();
    const QStringList words = WordExtractor::Extract(sourceLines_.join(u'\n'), options, [this](int percent) {
        setWindowTitle(QStringLiteral("分割中（%1 %）").arg(percent));
    });
    setWindowTitle(title);
    rows_.clear();
    // Each word becomes one row with its two other texts empty, replacing any earlier rows,
    // translated or not.
    for (const QString &word : words)
        rows_.push_back({word, QString(), QString()});
    ShowRows();
}

bool CSectionWizardDlg::Translate()
{
    // The dictionary link and its client are made fresh for each translation and end with this
    // call.
    CDdeClient client;
    DdePdicRegistry registry;
    CPdicLink link(client, registry);
    WizardTranslator translator(link, client);
    TranslateOptions options;
    options.translate = translate_->isChecked();
    options.usePdic = usePdic_->isChecked();
    options.deleteUntranslated = deleteUntranslated_->isChecked();
    // The translator can ask the user yes/no questions; a Yes answer returns true to it.
    const bool translated = translator.Translate(rows_, options, [this](const QString &question) {
        return QMessageBox::question(this, kCaption, question, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    });
    // Nothing answered at all leaves no text to tell.
    if (!translated && !translator.ErrorText().isEmpty())
        Tell(translator.ErrorText());
    // Rows are shown again even after a failure, because the translator may already have changed
    // or removed some.
    ShowRows();
    return translated;
}

void CSectionWizardDlg::ShowRows()
{
    rowList_->clear();
    for (const WizardRow &row : rows_)
        new QTreeWidgetItem(rowList_, {row.answer, row.question, row.description});
}

void CSectionWizardDlg::OnFinish()
{
    // A set already created blocks a second one, so a repeated press of Finish cannot write the
    // rows twice.
    if (pageIndex_ != kPageCount - 1 || createdSid_ >= 0)
        return;
    const QString title = windowTitle();
    SectionWizardWriter writer(handle_);
    // Progress is appended to the saved title, which is restored once writing ends.
    const int sid = writer.Write(setName_->text(), rows_, [this, &title](int percent) {
        setWindowTitle(QStringLiteral("%1 （%2 %）").arg(title).arg(percent));
    });
    setWindowTitle(title);
    // On failure the wizard stays open on the last page, so Finish can be pressed again.
    if (sid < 0) {
        Tell(writer.ErrorText());
        return;
    }
    createdSid_ = sid;
    Tell(QStringLiteral("完成しました！"));
    QDialog::accept();
}

void CSectionWizardDlg::reject()
{
    // Only a Yes closes the dialog; No leaves it open on the current page.
    if (QMessageBox::question(this, kCaption, QStringLiteral("ウィザードを終了してよろしいですか？"),
                              QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        QDialog::reject();
}
