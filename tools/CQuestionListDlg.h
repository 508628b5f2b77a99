#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/zdb3/Question.h"
#include "tools/CQuestionListDlgSettings.h"

#include <QDialog>
#include <QTimer>
#include <map>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QuestionContextMenuPort;
class QuestionListModel;
class UniformLineView;

// The question list: a given list of questions as the two-column listing, with a choice
// of column spacing and a blank line after each question. From a line the learner edits
// its question, searches its first answer, hears it or looks it up. It opens at once: while
// another program keeps the database from being read, it says that it waits, with no lines,
// and fills once the lock frees.
class CQuestionListDlg : public QDialog
{
    Q_OBJECT

public:
    enum { IDD = 150 };
    enum ControlId {
        IDC_LIST = 1107,
        IDCLOSE_BUTTON = 2,
        IDC_EDIT_BUTTON = 1250,
        IDC_SEARCH_BUTTON = 1251,
        IDC_SPEAK_BUTTON = 1252,
        IDC_BLANK_LINE = 1115,
        IDC_SPACING_GROUP = 1117,
        IDC_SPACING_4 = 1109,
        IDC_SPACING_32 = 1111,
        IDC_SPACING_64 = 1110,
        IDC_SPACING_128 = 1112,
        IDC_SPACING_NUMBER = 1113,
        IDC_SPACING_EDIT = 1114,
        IDC_BEST_FIT = 1116,
    };
    static constexpr int kMaxSpacing = 300;
    static constexpr int kSpacingOutOfRange = 10;

    // The questions are shown in the order given and never changed. Edited questions'
    // sound files are stored relative to voiceFolder.
    CQuestionListDlg(sqliteplus::StatementPtr handle, std::vector<int> qids, const QString &setName,
                     QuestionContextMenuPort &port, const QString &voiceFolder, QWidget *parent = nullptr);

    // Set before the window opens; read after it closed to keep the learner's choices.
    void SetSettings(const CQuestionListDlgSettings &settings) { settings_ = settings; }
    const CQuestionListDlgSettings &Settings() const { return settings_; }

    int Spacing() const { return spacing_; }
    // The list shows the lines of its model: one row per line, the line's qid as its
    // Qt::UserRole.
    UniformLineView *List() const { return list_; }
    int LineCount() const;
    QString LineText(int row) const;
    int CurrentRow() const;
    void SetCurrentRow(int row);
    // The questions were read: the lines are the list as it is.
    bool IsListRead() const { return listRead_; }
    // What the window says in place of the lines while they were not read; empty once they were.
    QString ListNote() const;

    static const QString kWaitNote;
    static const QString kFailedNote;

    // The commands of the buttons and of the context menu.
    void OnEdit();
    void OnSearch();
    void OnSpeak();
    void OnBestFit();

    // The questions edited while the window was open (from its search too), by qid, each as
    // the database holds it after its last edit: the study window shows them without reading
    // them again, which another program's lock could keep waiting.
    const std::map<int, zdb3::Question> &EditedQuestions() const { return edited_; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void Open();
    // Reads the questions once, on opening, under a short read lock; Fill lays them out.
    // While another program holds the database the window says so and reads again every
    // kRetryIntervalMsec.
    void Load();
    void LoadOnceFree();
    void ShowNotRead(const QString &note);
    void ShowRead();
    // Lays the listing out again when the spacing or the blank lines changed.
    void Fill();
    // Tells the list which line is the widest, after the lines changed.
    void FitListWidth();
    void ApplySpacing(int spacing);
    void ApplyNumber();
    void CheckNumberRadioOnly();
    void LayOutControls();
    void ShowContextMenu(const QPoint &pos);
    // The line the buttons act on: the selected one, else the first visible; -1 for none.
    int ActedOnRow() const;
    int QidOfRow(int row) const;
    int FirstVisibleRow() const;
    // Keeps an edited question as stored and shows it so on its lines, if it is listed.
    void ShowStored(const zdb3::Question &stored);

    sqliteplus::StatementPtr handle_;
    std::vector<int> qids_;
    std::map<int, zdb3::Question> edited_;
    QString setName_;
    QuestionContextMenuPort &port_;
    QString voiceFolder_;
    CQuestionListDlgSettings settings_;
    int spacing_ = 0;
    bool opening_ = true;
    bool listRead_ = false;
    // The opening asked for the best fit, which waits for the questions.
    bool fitOnLoad_ = false;
    QTimer loadRetry_;
    // The spacing the lines are laid out with; never a chosen one before the first time.
    static constexpr int kNotLaidOut = -1;
    int filledSpacing_ = kNotLaidOut;
    bool filledBlankLines_ = false;

    QuestionListModel *model_ = nullptr;
    QLabel *note_ = nullptr;
    UniformLineView *list_ = nullptr;
    QPushButton *closeButton_ = nullptr;
    QPushButton *editButton_ = nullptr;
    QPushButton *searchButton_ = nullptr;
    QPushButton *speakButton_ = nullptr;
    QCheckBox *blankLine_ = nullptr;
    QGroupBox *spacingGroup_ = nullptr;
    QButtonGroup *spacingRadios_ = nullptr;
    QRadioButton *numberRadio_ = nullptr;
    QLineEdit *spacingEdit_ = nullptr;
    QPushButton *bestFitButton_ = nullptr;
};
