#pragma once

#include "db/LockPatience.h"
#include "study/StudyRunEndPort.h"
#include "study/result/StudyResultContext.h"
#include "study/result/StudyResultFigures.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QTableWidget;
class QTimer;
struct StudyResultRow;

// The result of a finished run ("学習結果"), shown before its records are written: a
// comment and a grade picture, the run's figures, every question with its answers and its
// memory level before and after, and the check box that asks for the run's questions to
// be added to the learner's smart-learning list, which the caller writes with the run.
// While another program holds the database the list shows what it has (the run's answers
// and times, or the rows it showed), says that the rest waits for the database, and reads
// again shortly until the lock frees, so that the window never waits the busy time-out.
class CStudyResultDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 135;
    static constexpr int kOkId = 1;
    static constexpr int kListId = 1259;
    static constexpr int kAddToSmartListId = 1327;
    // Where the painted figures are: the grade picture's corner, the labels' and values' left.
    static constexpr int kGradeX = 550;
    static constexpr int kGradeY = 70;
    static constexpr int kLabelX = 50;
    static constexpr int kValueX = 250;
    static const QString kDatabaseBusyNote;

    // The summary's log must outlive the dialog.
    CStudyResultDlg(const StudyRunSummary &summary, StudyResultContext context, QWidget *parent = nullptr);

    // The value of "add-to-smartlearninglist-after-learning" for the caller to store once the
    // dialog is accepted: the check box's state, or the option as it was when the box was
    // not offered (a run from the smart-learning page), which must not switch it off.
    bool AddToSmartListOption() const;
    // Whether the run's questions are to be added to the smart-learning list, once the
    // dialog is accepted: the box is offered and checked.
    bool AddsRunToSmartList() const;
    const StudyResultFigures &Figures() const { return figures_; }
    // The list waits for another program to free the database.
    bool WaitsForDatabase() const { return waitsForDatabase_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildControls();
    void ApplyBackground();
    void FillList();
    void ShowRows(const std::vector<StudyResultRow> &rows);
    void WaitForDatabase();
    void ExplainSmartList();
    void EditQuestion(int row);
    void Tell(const QString &text);

    const zdb3::DailyLog &log_;
    StudyResultContext context_;
    StudyResultFigures figures_;
    QImage gradePicture_;
    QTableWidget *list_ = nullptr;
    QCheckBox *addToSmartList_ = nullptr;
    QLabel *databaseNote_ = nullptr;
    QTimer *databaseRetry_ = nullptr;
    bool waitsForDatabase_ = false;
};
