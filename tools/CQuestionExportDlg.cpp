/*
 * A modal window that exports a question set to a file in text, CSV or Excel form, or turns its
 * answer sentences into WAV files. The file export runs as a QuestionExportJob that accept starts.
 * A single-shot timer then calls FollowExport, which opens a progress window only if the job
 * outlasts kProgressOpenDelayMs and afterwards updates it every kProgressUpdateMs until
 * FinishExport. The WAV export takes one step per zero-interval timer tick in SpeakNext until it
 * ends or is stopped. While either runs, the other controls are disabled and キャンセル reads 中止, which
 * reject turns into a stop instead of a close.
 */
#include "tools/CQuestionExportDlg.h"

#include "db/zdb3/QuestionIds.h"
#include "platform/CProgressDlg.h"
#include "platform/ControlIds.h"
#include "platform/ErrorDialog.h"
#include "platform/FileDialogs.h"
#include "platform/SafeFileName.h"
#include "tools/QuestionExportJob.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// An export that ends sooner shows no progress window; one open is brought up to date so often.
constexpr int kProgressOpenDelayMs = 300;
constexpr int kProgressUpdateMs = 100;

QPushButton *NewButton(QWidget *parent, const QString &text, int id)
{
    auto *button = new QPushButton(text, parent);
    // Not auto-default, so Enter triggers only 実行, the one default button.
    button->setAutoDefault(false);
    ControlIds::Assign(button, id);
    return button;
}

QRadioButton *NewRadio(QWidget *parent, const QString &text, int id)
{
    auto *radio = new QRadioButton(text, parent);
    ControlIds::Assign(radio, id);
    return radio;
}

// Any id other than the CSV or Excel radio, including -1 when none is checked, gives Text; the
// Excel radio maps to the Tab format.
QuestionExport::Format FormatOfRadio(int id)
{
    if (id == CQuestionExportDlg::IDC_FORMAT_CSV)
        return QuestionExport::Format::Comma;
    if (id == CQuestionExportDlg::IDC_FORMAT_EXCEL)
        return QuestionExport::Format::Tab;
    return QuestionExport::Format::Text;
}

// The inverse of FormatOfRadio; a value outside the switch falls through to the Text radio.
int RadioOfFormat(QuestionExport::Format format)
{
    switch (format) {
    case QuestionExport::Format::Comma:
        return CQuestionExportDlg::IDC_FORMAT_CSV;
    case QuestionExport::Format::Tab:
        return CQuestionExportDlg::IDC_FORMAT_EXCEL;
    case QuestionExport::Format::Text:
        break;
    }
    return CQuestionExportDlg::IDC_FORMAT_TEXT;
}

} // namespace

CQuestionExportDlg::CQuestionExportDlg(sqliteplus::StatementPtr handle, int sid, const QString &setName,
                                       QuestionExportPort port, QWidget *parent)
    : QDialog(parent)
    , handle_(std::move(handle))
    , sid_(sid)
    , setName_(setName)
    , port_(std::move(port))
    , defaultFolder_(QuestionExport::DefaultFolder())
    , path_(new QLineEdit(this))
    , formats_(new QButtonGroup(this))
    , allQuestions_(NewRadio(this, QStringLiteral("全ての問題を出力"), IDC_ALL_QUESTIONS))
    , chosenQuestions_(NewRadio(this, QStringLiteral("選択されている問題のみを出力"), IDC_CHOSEN_QUESTIONS))
    , cancel_(NewButton(this, QStringLiteral("キャンセル"), IDCANCEL_BUTTON))
    , wavTimer_(new QTimer(this))
    , exportTimer_(new QTimer(this))
{
    setWindowTitle(QStringLiteral("問題集のファイル出力"));
    ControlIds::Assign(path_, IDC_PATH);

    auto *formatBox = new QGroupBox(QStringLiteral("出力形式"), this);
    auto *formatLayout = new QVBoxLayout(formatBox);
    const std::pair<int, QString> formatRadios[] = {
        {IDC_FORMAT_TEXT, QStringLiteral("テキストファイル形式（エディタやワープロソフトなどで読み込めます）")},
        {IDC_FORMAT_CSV, QStringLiteral("CSV 形式（表計算ソフトで読み込めます）")},
        {IDC_FORMAT_EXCEL, QStringLiteral("Excel 形式")},
    };
    // The radio ids double as the group's button ids, so checkedId maps straight back through
    // FormatOfRadio.
    for (const auto &[id, text] : formatRadios) {
        QRadioButton *radio = NewRadio(formatBox, text, id);
        formats_->addButton(radio, id);
        formatLayout->addWidget(radio);
    }
    // Choosing a format recomputes the path from its current text and the new format.
    connect(formats_, &QButtonGroup::idClicked, this, [this] { DerivePath(); });

    auto *scopeBox = new QGroupBox(QStringLiteral("出力する問題"), this);
    auto *scopeLayout = new QVBoxLayout(scopeBox);
    // Reparented into the scope box because they were created in the initializer list with the
    // dialog as parent.
    allQuestions_->setParent(scopeBox);
    chosenQuestions_->setParent(scopeBox);
    scopeLayout->addWidget(allQuestions_);
    scopeLayout->addWidget(chosenQuestions_);

    QPushButton *browse = NewButton(this, QStringLiteral("参照(&B)"), IDC_BROWSE);
    QPushButton *preview = NewButton(this, QStringLiteral("プレビュー"), IDC_PREVIEW);
    QPushButton *wav = NewButton(this, QStringLiteral("音声のファイル出力[experimental] (&S)"), IDC_WAV);
    QPushButton *run = NewButton(this, QStringLiteral("実行(&O)"), IDOK_BUTTON);
    run->setDefault(true);
    connect(browse, &QPushButton::clicked, this, &CQuestionExportDlg::OnBrowse);
    connect(preview, &QPushButton::clicked, this, &CQuestionExportDlg::OnPreview);
    connect(wav, &QPushButton::clicked, this, &CQuestionExportDlg::OnWavExport);
    connect(run, &QPushButton::clicked, this, &CQuestionExportDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &CQuestionExportDlg::reject);
    wavTimer_->setSingleShot(true);
    // Interval 0 puts each WAV step on its own event-loop pass, so the window paints and 中止 can be
    // pressed between steps.
    wavTimer_->setInterval(0);
    connect(wavTimer_, &QTimer::timeout, this, &CQuestionExportDlg::SpeakNext);
    // No interval is set here; accept and FollowExport pass one to each start.
    exportTimer_->setSingleShot(true);
    connect(exportTimer_, &QTimer::timeout, this, &CQuestionExportDlg::FollowExport);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("出力ファイル名"), this));
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(browse);
    auto *scopeRow = new QHBoxLayout;
    scopeRow->addWidget(scopeBox, 1);
    scopeRow->addWidget(preview, 0, Qt::AlignBottom);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(wav);
    buttons->addStretch(1);
    buttons->addWidget(run);
    buttons->addWidget(cancel_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addWidget(formatBox);
    layout->addLayout(scopeRow);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(560, sizeHint().height());

    // Defaults are the text format and the chosen-questions scope; DerivePath then fills the empty
    // path field from them.
    formats_->button(IDC_FORMAT_TEXT)->setChecked(true);
    chosenQuestions_->setChecked(true);
    DerivePath();
}

CQuestionExportDlg::~CQuestionExportDlg() = default;

void CQuestionExportDlg::SetDefaultFolder(const QString &folder)
{
    defaultFolder_ = folder;
    // Cleared so that the old path text is not carried into DerivePath with the new folder.
    path_->clear();
    DerivePath();
}

QString CQuestionExportDlg::OutputPath() const
{
    return path_->text();
}

QuestionExport::Format CQuestionExportDlg::CheckedFormat() const
{
    return FormatOfRadio(formats_->checkedId());
}

void CQuestionExportDlg::DerivePath()
{
    path_->setText(QuestionExport::DeriveOutputPath(path_->text(), CheckedFormat(), setName_, defaultFolder_));
}

void CQuestionExportDlg::TakeChosenPath(const QString &path)
{
    path_->setText(path);
    // The format radio follows the chosen file's extension as FormatOfPath reads it. For example,
    // a name ending in .csv checks the CSV radio.
    formats_->button(RadioOfFormat(QuestionExport::FormatOfPath(path)))->setChecked(true);
}

void CQuestionExportDlg::OnBrowse()
{
    QString safeName = setName_;
    // The set name may hold characters that a file name cannot, so a cleaned copy is used for the
    // suggested name.
    ReplaceInvalidFileNameChars(safeName);
    const QList<FileFilter> filters = {
        {QStringLiteral("Text Files(*.txt)"), QStringLiteral("*.txt")},
        {QStringLiteral("CSV Files(*.csv)"), QStringLiteral("*.csv")},
        {QStringLiteral("Excel Files(*.xls)"), QStringLiteral("*.xls")},
        {QStringLiteral("すべて(*.*)"), QStringLiteral("*.*")},
    };
    QString chosen;
    if (SelectFileDialog(this, defaultFolder_ + u'/' + safeName, chosen, QuestionExport::Extension(CheckedFormat()),
                         QStringLiteral("ファイル出力"), filters, false))
        TakeChosenPath(chosen);
}

bool CQuestionExportDlg::CollectChosen(std::vector<int> &qids)
{
    qids.clear();
    // For the chosen scope the port decides which questions are exported; without a collectForRun
    // callback this returns false with qids empty.
    if (chosenQuestions_->isChecked())
        return port_.collectForRun && port_.collectForRun(qids);
    return zdb3::GetQuestionIdsWithAnswer(handle_, qids, sid_);
}

void CQuestionExportDlg::OnPreview()
{
    std::vector<int> qids;
    if (CollectChosen(qids) && port_.preview)
        port_.preview(qids);
}

void CQuestionExportDlg::accept()
{
    // A second 実行 or Enter during either export is ignored.
    if (IsSpeaking() || IsExporting())
        return;
    std::vector<int> qids;
    CollectChosen(qids);
    job_ = std::make_unique<QuestionExportJob>(handle_->GetConnection()->FilePath(), CheckedFormat(), sid_,
                                               std::move(qids), OutputPath());
    job_->Start();
    SetControlsEnabled(false);
    cancel_->setText(QStringLiteral("中止"));
    // The first check comes after 300 ms, so a job that is done by then finishes without any
    // progress window.
    exportTimer_->start(kProgressOpenDelayMs);
}

void CQuestionExportDlg::FollowExport()
{
    if (job_->IsDone()) {
        FinishExport();
        return;
    }
    // Created on the first check only; later ticks reuse it until FinishExport.
    if (!progress_) {
        progress_ = std::make_unique<CProgressDlg>();
        // Over this modal window, of which it is a part: a window of its own would be
        // blocked by it, and its 中止 could not be pressed.
        progress_->setParent(this, progress_->windowFlags());
        // Its button stops the worker at once; Escape and its close button at the next look.
        connect(ControlIds::FindAs<QPushButton>(progress_.get(), CProgressDlg::kCancelId), &QPushButton::clicked,
                this, [this] {
                    if (job_)
                        job_->Cancel();
                });
        progress_->Create();
        progress_->SetMessage(QStringLiteral("出力中です．しばらくお待ちください..."));
    }
    // The window's calls let every window paint and answer meanwhile; its 中止 cancels.
    if (job_->Total() > 0) {
        progress_->SetProgress(job_->Done(), job_->Total());
    } else {
        progress_->ShowBusy();
        progress_->PumpMessages();
    }
    // Escape or the progress window's close button is noticed here, at the next tick, rather than
    // at once.
    if (progress_->IsCancelled())
        job_->Cancel();
    // Re-armed on every check, so the next one comes 100 ms later until the job is done.
    exportTimer_->start(kProgressUpdateMs);
}

void CQuestionExportDlg::FinishExport()
{
    // Closed and released before any message box opens, so no progress window stays over it.
    if (progress_)
        progress_->CloseAfter(0);
    progress_.reset();
    const QuestionExport::Outcome outcome = job_->Result();
    job_.reset();
    cancel_->setText(QStringLiteral("キャンセル"));
    SetControlsEnabled(true);
    // Cancelled by the learner: nothing was written, and nothing more to tell.
    if (outcome.cancelled)
        return;
    if (!outcome.ok) {
        ShowErrorDlg(this, outcome.message);
        return;
    }
    QMessageBox::information(this, QStringLiteral("ZEL7"), outcome.message);
    // Only a successful export closes the window; a failure leaves it open so the path or format
    // can be changed and the export tried again.
    QDialog::accept();
}

void CQuestionExportDlg::reject()
{
    // While WAV files are being made, キャンセル and Escape stop after the current file;
    // while a file is being written, they stop it with no file written.
    if (IsSpeaking()) {
        // Only a flag: SpeakNext sees it on its next tick, after the step under way.
        wavStopped_ = true;
        return;
    }
    if (IsExporting()) {
        // The window stays open; the next FollowExport sees the job done, and FinishExport returns
        // silently for a cancelled outcome.
        job_->Cancel();
        return;
    }
    QDialog::reject();
}

void CQuestionExportDlg::OnWavExport()
{
    if (IsSpeaking())
        return;
    const QString question = QStringLiteral("選択された問題集の「正解文」（英文）を WAV ファイルに変換し，ファイルに出力します．\n"
                                            "ファイル名は \"英文.wav\" となります．\n\n"
                                            "変換を行いますか？");
    if (QMessageBox::question(this, QStringLiteral("変換実行確認"), question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QMessageBox::information(this, QStringLiteral("ZEL7"), QStringLiteral("変換されたファイルを格納するフォルダを選んでください"));
    QString folder;
    // Choosing no folder ends the WAV export before anything starts.
    if (!BrowseForFolder(this, defaultFolder_, folder))
        return;
    StartWavExport(folder);
}

void CQuestionExportDlg::StartWavExport(const QString &folder)
{
    std::vector<int> qids;
    CollectChosen(qids);
    wav_ = std::make_unique<WavExport>(handle_, std::move(qids), folder, port_.speak);
    wavStopped_ = false;
    // Saved because SpeakNext replaces the title with progress after each step, and
    // FinishWavExport puts it back.
    savedTitle_ = windowTitle();
    SetControlsEnabled(false);
    cancel_->setText(QStringLiteral("中止"));
    wavTimer_->start();
}

void CQuestionExportDlg::SpeakNext()
{
    if (!wav_)
        return;
    // The stop flag is checked before the next step, so a 中止 pressed during a step lets that step
    // finish.
    if (wavStopped_ || wav_->AtEnd()) {
        FinishWavExport();
        return;
    }
    wav_->Step();
    setWindowTitle(wav_->ProgressTitle());
    wavTimer_->start();
}

void CQuestionExportDlg::FinishWavExport()
{
    // Read before wav_ is released.
    const QString summary = wav_->Summary();
    wav_.reset();
    setWindowTitle(savedTitle_);
    cancel_->setText(QStringLiteral("キャンセル"));
    SetControlsEnabled(true);
    QMessageBox::information(this, QStringLiteral("ZEL7"), summary);
}

void CQuestionExportDlg::SetControlsEnabled(bool enabled)
{
    for (QWidget *child : findChildren<QWidget *>()) {
        // cancel_ stays enabled so a running export can still be stopped; labels and group boxes
        // are left as they are.
        if (child != cancel_ && (qobject_cast<QPushButton *>(child) || qobject_cast<QRadioButton *>(child)
                                 || qobject_cast<QLineEdit *>(child)))
            child->setEnabled(enabled);
    }
}
