#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/zdb3/Question.h"
#include "tools/QuestionSearch.h"

#include <QDialog>
#include <QTimer>

#include <map>

class QLabel;
class QLineEdit;
class QTableWidget;
class QuestionContextMenuPort;

// The search of the whole database: every question whose answer begins with the typed
// text (wildcards *, ? and [...] allowed), shown five at a time so the window stays
// responsive, at most about a hundred. From a row the learner edits the question, hears
// it, searches its answers or looks the text up in a web dictionary. While another program
// keeps the database from being read, the window says so in place of results and searches
// again once the lock frees; a search that failed says so too, never "nothing found".
class CSearchDlg : public QDialog
{
    Q_OBJECT

public:
    enum { IDD = 260 };
    enum ControlId {
        IDC_SEARCH_TEXT = 1261,
        IDC_SEARCH_BUTTON = 1249,
        IDC_RESULT_LIST = 1259,
        IDC_WEB_DICT_BUTTON = 1251,
        IDC_EDIT_BUTTON = 1250,
        IDC_SPEAK_BUTTON = 1252,
        IDCLOSE_BUTTON = 1,
    };
    // The item data of rows that stand for no question.
    static constexpr int kNoQuestion = -1;

    CSearchDlg(sqliteplus::StatementPtr handle, QuestionContextMenuPort &port, const QString &voiceFolder,
               QWidget *parent = nullptr);

    // The text to search for; set before the window opens, it is searched at once.
    void SetSearchText(const QString &text);
    QString SearchText() const;

    QTableWidget *Results() const { return results_; }
    bool IsFilling() const { return fillTimer_.isActive(); }
    // What the window says in place of results (waiting for the database, or the search
    // failed); empty when the results are what the search found.
    QString SearchNote() const;
    bool IsWaitingForDatabase() const { return retryTimer_.isActive(); }

    static const QString kWaitNote;
    static const QString kFailedNote;

    // The commands of the buttons and of the context menu.
    void OnSearch();
    void OnEdit();
    void OnSpeak();
    void OnSearchAnswers();

    // The questions edited while the window was open, by qid, each as the database holds it
    // after its last edit: the window that opened the search shows them without reading them
    // again, which another program's lock could keep waiting.
    const std::map<int, zdb3::Question> &EditedQuestions() const { return edited_; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void SearchFor(const QString &text);
    void ShowNote(const QString &note);
    void OnFillTick();
    void StopFilling();
    void AppendRow(const QuestionSearchRow &row);
    void AppendMarkerRow(const QString &text);
    void WriteRow(int row, const QuestionSearchRow &values);
    int QidOfRow(int row) const;
    // The selected row, or the first row (then selected) when none is; -1 for an empty list.
    int SelectedOrFirstRow();
    void ShowContextMenu(const QPoint &pos);
    void ShowWebDictButtonMenu();

    sqliteplus::StatementPtr handle_;
    std::map<int, zdb3::Question> edited_;
    QuestionContextMenuPort &port_;
    QString voiceFolder_;
    QuestionSearch search_;
    QLineEdit *textEdit_ = nullptr;
    QTableWidget *results_ = nullptr;
    QLabel *note_ = nullptr;
    QTimer startTimer_;
    QTimer fillTimer_;
    // Searches again every kRetryIntervalMsec, for the text that met the lock, while another
    // program keeps readers out.
    QTimer retryTimer_;
    QString waitingText_;
};
