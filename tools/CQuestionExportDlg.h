#pragma once

#include "db/sqliteplus/Statement.h"
#include "tools/QuestionExport.h"
#include "tools/WavExport.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class CProgressDlg;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QuestionExportJob;

// What the export window asks of the program around it.
struct QuestionExportPort
{
    // The questions a study run would take now (the active page's choice); false when
    // there are none to take.
    std::function<bool(std::vector<int> &)> collectForRun;
    // Shows the questions in the question list window.
    std::function<void(const std::vector<int> &)> preview;
    // Speaks a text into a WAV file.
    WavExport::Speaker speak;
};

// "問題集のファイル出力": writes the current set's questions as a text listing, a CSV file
// or a tab-separated UTF-16 file, or speaks their answers into WAV files. The file is
// written on a worker; past a moment a progress window with "中止(&C)" shows how far it
// has come, and it, キャンセル and Escape stop it with no file written.
class CQuestionExportDlg : public QDialog
{
    Q_OBJECT

public:
    enum { IDD = 275 };
    enum ControlId {
        IDOK_BUTTON = 1,
        IDCANCEL_BUTTON = 2,
        IDC_PATH = 1271,
        IDC_BROWSE = 1249,
        IDC_FORMAT_TEXT = 1279,
        IDC_FORMAT_CSV = 1280,
        IDC_FORMAT_EXCEL = 1281,
        IDC_ALL_QUESTIONS = 1282,
        IDC_CHOSEN_QUESTIONS = 1284,
        IDC_PREVIEW = 1283,
        IDC_WAV = 1342,
    };

    CQuestionExportDlg(sqliteplus::StatementPtr handle, int sid, const QString &setName, QuestionExportPort port,
                       QWidget *parent = nullptr);
    ~CQuestionExportDlg() override;

    // The folder the first path is made in; the desktop folder unless set before opening.
    void SetDefaultFolder(const QString &folder);

    QString OutputPath() const;
    QuestionExport::Format CheckedFormat() const;
    // True while WAV files are being made.
    bool IsSpeaking() const { return wav_ != nullptr; }
    // True while a file is being written.
    bool IsExporting() const { return job_ != nullptr; }

    // The commands of the buttons.
    void OnBrowse();
    void OnPreview();
    void OnWavExport();
    void accept() override;
    void reject() override;

    // A path chosen in the file chooser: taken as it is, the format following its suffix.
    void TakeChosenPath(const QString &path);
    // Makes the WAV files of the chosen questions in folder, one per timer tick.
    void StartWavExport(const QString &folder);

private:
    void DerivePath();
    bool CollectChosen(std::vector<int> &qids);
    void SpeakNext();
    void FinishWavExport();
    // Brings the progress window up to date, or ends the export when its worker is done.
    void FollowExport();
    void FinishExport();
    void SetControlsEnabled(bool enabled);

    sqliteplus::StatementPtr handle_;
    int sid_;
    QString setName_;
    QuestionExportPort port_;
    QString defaultFolder_;
    QLineEdit *path_;
    QButtonGroup *formats_;
    QRadioButton *allQuestions_;
    QRadioButton *chosenQuestions_;
    QPushButton *cancel_;
    QTimer *wavTimer_;
    std::unique_ptr<WavExport> wav_;
    QTimer *exportTimer_;
    std::unique_ptr<QuestionExportJob> job_;
    std::unique_ptr<CProgressDlg> progress_;
    QString savedTitle_;
    bool wavStopped_ = false;
};
