#pragma once

#include "db/LockPatience.h"
#include "planning/questionlog/QuestionlogList.h"

#include <QWidget>
#include <functional>
#include <optional>

class CTabpageQuestionlogHost;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QuestionlogListModel;
class RandomSource;

// The main dialog's question history page: every question of the current set with the
// learner's history in the current mode, checked by hand or by rules for a run, with the
// corrections of the counts, the deletion of the history, the copy into another set and a
// simple spell check of the answers.
class CTabpageQuestionlog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 157;
    static constexpr int kList = 1145;
    static constexpr int kCheckMenuButton = 1017;
    static constexpr int kCountEdit = 1150;
    static constexpr int kWorstMenuButton = 1152;
    static constexpr int kIncludeRepliesCheck = 1175;
    static constexpr int kIncludeUnstudiedCheck = 1174;
    static constexpr int kStudyButton = 1149;
    // Commands of menus 160, 181 and 167.
    static constexpr int kCheckWeakest = 162;
    static constexpr int kCheckLastMistakes = 32809;
    static constexpr int kCheckRandom = 32799;
    static constexpr int kInvertChecks = 32800;
    static constexpr int kClearChecks = 32801;
    static constexpr int kWorst10 = 32806;
    static constexpr int kWorst20 = 32807;
    static constexpr int kWorst30 = 32808;
    static constexpr int kSpeak = 198;
    static constexpr int kSearch = 1001;
    static constexpr int kEdit = 1003;
    static constexpr int kDeleteHistory = 169;
    static constexpr int kCopyToSet = 1000;
    static constexpr int kCorrectFirst = 172; // .. 184
    static constexpr int kWrongFirst = 185;   // .. 197
    static constexpr int kStopSpeech = 32883;
    static const QString kEditorLockName;

    explicit CTabpageQuestionlog(CTabpageQuestionlogHost &host, QWidget *parent = nullptr);

    // The set's questions read again; the checks are emptied.
    void ReloadList();
    void ClearList();
    // The count of checked questions in 1150 and the painted "/ %d".
    void UpdateCheckedCount();
    // The checked questions' ids in row order; false when none.
    bool GetCheckedQuestions(std::vector<int> &out) const;

    // A command of the page's menus.
    void RunCommand(int command);
    // The spell check of Shift+F9; ask: the confirmation first.
    void SpellCheck(bool ask = true);
    // The delta of a count-correction command, or nothing for another command.
    static std::optional<int> CorrectionDelta(int command);
    // The ratio threshold in percent of a menu 181 command; 0 for another command.
    static int ThresholdOfCommand(int command);

    QuestionlogList &List() { return list_; }
    QuestionlogListModel *Model() const { return model_; }
    QTableView *View() const { return view_; }
    QLineEdit *CountEdit() const { return count_; }
    QLabel *TotalLabel() const { return total_; }

    void SetClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    // How long the deletion of history and the copy into another set wait in all while
    // another program holds the database.
    void SetWritePatience(int msec) { writePatienceMsec_ = msec; }
    void SetRandomSource(RandomSource &random) { random_ = &random; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void ConnectControls();
    void UseContext();
    void ShowMenu(QMenu &menu, QWidget *button);
    void FillCheckMenu(QMenu &menu);
    void FillWorstMenu(QMenu &menu);
    void ShowContextMenu(const QPoint &pos);
    void Refresh();
    // N as typed, or the default count when it is not positive.
    int TypedCount() const;
    std::vector<int> SelectedRows() const;
    int FocusedRow() const;
    void OnIconClicked(int row);
    void CheckLastMistakes();
    void DeleteHistory();
    void CopyToSet();
    void EditFocused();
    void Search();
    void SpeakSelected();
    void ShowMessage(const QString &text);

    CTabpageQuestionlogHost &host_;
    QuestionlogList list_;
    QuestionlogListModel *model_ = nullptr;
    std::function<qint64()> clock_;
    RandomSource *random_;
    bool escapePressed_ = false;
    bool spellChecking_ = false;
    int writePatienceMsec_ = kWritePatienceMsec;

    QTableView *view_ = nullptr;
    QPushButton *checkMenu_ = nullptr;
    QLineEdit *count_ = nullptr;
    QLabel *total_ = nullptr;
    QPushButton *worstMenu_ = nullptr;
    QCheckBox *includeReplies_ = nullptr;
    QCheckBox *includeUnstudied_ = nullptr;
    QPushButton *study_ = nullptr;
};
