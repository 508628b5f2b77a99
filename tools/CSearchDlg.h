#pragma once

#include "db/sqliteplus/Statement.h"
#include "tools/QuestionSearch.h"

#include <QDialog>
#include <set>
#include <QTimer>

class QLineEdit;
class QTableWidget;
class QuestionContextMenuPort;

// The search of the whole database: every question whose answer begins with the typed
// text (wildcards *, ? and [...] allowed), shown five at a time so the window stays
// responsive, at most about a hundred. From a row the learner edits the question, hears
// it, searches its answers or looks the text up in a web dictionary.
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

    // The commands of the buttons and of the context menu.
    void OnSearch();
    void OnEdit();
    void OnSpeak();
    void OnSearchAnswers();

    // The questions edited and saved while the window was open.
    const std::set<int> &EditedQids() const { return edited_; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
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
    std::set<int> edited_;
    QuestionContextMenuPort &port_;
    QString voiceFolder_;
    QuestionSearch search_;
    QLineEdit *textEdit_ = nullptr;
    QTableWidget *results_ = nullptr;
    QTimer startTimer_;
    QTimer fillTimer_;
};
