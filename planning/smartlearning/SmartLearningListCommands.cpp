/*
 * Carries out the list view's commands on the selected rows: speaking, searching, editing, taking
 * off the list and setting a memory level. SelectedQids turns the selection into qids in row order
 * through the page list. The commands that write go through Write, which runs the change on the
 * list's database file through PatientWriteRunner and shows a message when it fails. Only after a
 * write succeeds is the change applied to the page list, the model refreshed and the page's step
 * called. ShowContextMenu builds the menu, enabling items by the selection, and hands the chosen
 * command back to Run.
 */
#include "planning/smartlearning/SmartLearningListCommands.h"

#include "db/sqliteplus/Connection.h"
#include "db/zdb3/Question.h"
#include "planning/smartlearning/CTabpageSmartlearning.h"
#include "planning/smartlearning/CTabpageSmartlearningHost.h"
#include "planning/smartlearning/SmartLearningListModel.h"
#include "planning/smartlearning/SmartLearningPageList.h"
#include "planning/smartlearning/SmartLearningPageTexts.h"
#include "tools/CSearchDlg.h"
#include "tools/CTransEditDlg.h"
#include "tools/PatientWriteRunner.h"
#include "tools/QuestionContextMenu.h"
#include "tools/QuestionContextMenuPopup.h"
#include "tools/QuestionContextMenuPort.h"

#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <algorithm>

namespace {

const QString kAppTitle = QStringLiteral("ZEL7");
const QString kWriteFailed = QStringLiteral("データベースの書き込みに失敗しました。");
// Submenu letters, indexed by a command's offset from kLevelACommand.
constexpr char kLevelGroups[] = "ABCDEF";

// The level a command of the level submenu sets: A is 5, F is 0.
int LevelOfCommand(int command)
{
    // The level commands are taken as consecutive ids, so kLevelACommand + 2 gives level 3.
    return 5 - (command - CTabpageSmartlearning::kLevelACommand);
}

QAction *AddCommand(QMenu &menu, const QString &text, int command)
{
    QAction *action = menu.addAction(text);
    // The command id is kept in the action's data.
    action->setData(command);
    return action;
}

} // namespace

SmartLearningListCommands::SmartLearningListCommands(CTabpageSmartlearningHost &host, SmartLearningPageList &list,
                                                     SmartLearningListModel &model, QTableView &view, QWidget *owner,
                                                     PageSteps steps)
    : host_(host), list_(list), model_(model), view_(view), owner_(owner), steps_(std::move(steps))
{
}

std::vector<int> SmartLearningListCommands::SelectedQids() const
{
    QModelIndexList rows = view_.selectionModel()->selectedRows();
    // selectedRows does not come in row order; sorting makes the first qid the topmost selected
    // row, which search, edit and the menu use.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    std::vector<int> qids;
    for (const QModelIndex &row : rows)
        qids.push_back(list_.QidAt(row.row()));
    return qids;
}

void SmartLearningListCommands::Run(int command)
{
    // Level commands are matched by range before the switch, which has no case for them.
    if (command >= CTabpageSmartlearning::kLevelACommand && command <= CTabpageSmartlearning::kLevelFCommand) {
        SetSelectedLevel(LevelOfCommand(command));
        return;
    }
    switch (command) {
    case CTabpageSmartlearning::kSpeakCommand: SpeakSelected(); break;
    case CTabpageSmartlearning::kSearchCommand: SearchSelected(); break;
    case CTabpageSmartlearning::kEditCommand: EditSelected(); break;
    case CTabpageSmartlearning::kRemoveCommand: RemoveSelected(); break;
    default: break;
    }
}

void SmartLearningListCommands::SpeakSelected()
{
    for (int qid : SelectedQids()) {
        const zdb3::Question question(host_.Handle(), qid);
        // A question that reads as empty is skipped and the others are still spoken.
        if (!question.IsEmpty())
            host_.SpeakQuestion(question);
    }
}

void SmartLearningListCommands::SearchSelected()
{
    const std::vector<int> qids = SelectedQids();
    CSearchDlg search(host_.Handle(), host_.QuestionMenuPort(), host_.VoiceFolder(), owner_);
    // Without a selection the search dialog opens with no text; otherwise it starts from the first
    // selected question's first answer.
    if (!qids.empty())
        search.SetSearchText(zdb3::Question(host_.Handle(), qids.front()).GetAnswer(0));
    search.exec();
}

void SmartLearningListCommands::EditSelected()
{
    const std::vector<int> qids = SelectedQids();
    if (qids.empty())
        return;
    zdb3::Question question(host_.Handle(), qids.front());
    if (CTransEditDlg::EditAndSave(question, host_.VoiceFolder(), owner_) == CTransEditDlg::EditOutcome::Cancelled)
        return;
    // After a save, the page list's entry for that qid is forgotten before the rows are refreshed.
    list_.Forget(question.GetQid());
    model_.RowsChanged();
}

void SmartLearningListCommands::RemoveSelected()
{
    const std::vector<int> qids = SelectedQids();
    if (qids.empty())
        return;
    std::vector<QString> answers;
    // The first answer of each selected question is listed in the confirmation question.
    for (int qid : qids)
        answers.push_back(zdb3::Question(host_.Handle(), qid).GetAnswer(0));
    if (QMessageBox::question(owner_, kAppTitle, SmartLearningPageTexts::RemovalQuestion(answers),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    steps_.useLearner();
    const qint64 now = steps_.now();
    LevelGroupCounts counts;
    // WriteRemoval fills counts inside the write. On failure Write has already told the learner,
    // and the page is left unchanged.
    if (!Write([&](const sqliteplus::StatementPtr &handle) { return list_.WriteRemoval(handle, qids, now, counts); }))
        return;
    // The page list, selection and model change only after the write succeeded; the selection is
    // cleared because its rows have gone.
    list_.TakeRemoval(qids, counts);
    view_.clearSelection();
    model_.ListChanged();
    steps_.removed();
}

void SmartLearningListCommands::SetSelectedLevel(int level)
{
    const std::vector<int> qids = SelectedQids();
    if (qids.empty())
        return;
    steps_.useLearner();
    const qint64 now = steps_.now();
    LevelGroupCounts counts;
    // Same order as removal: write first, then apply the new counts, refresh the rows and call the
    // page step.
    if (!Write([&](const sqliteplus::StatementPtr &handle) {
            return list_.WriteLevels(handle, qids, level, now, counts);
        }))
        return;
    list_.TakeLevels(counts);
    model_.RowsChanged();
    steps_.levelsSet();
}

void SmartLearningListCommands::ShowContextMenu(const QPoint &pos)
{
    const QModelIndex clicked = view_.indexAt(pos);
    // A right-click on an unselected row selects only that row, and one on a selected row keeps
    // the whole selection; on empty space the selection stays as it is.
    if (clicked.isValid() && !view_.selectionModel()->isRowSelected(clicked.row(), {}))
        view_.selectRow(clicked.row());
    const std::vector<int> qids = SelectedQids();
    const zdb3::Question question = qids.empty() ? zdb3::Question() : zdb3::Question(host_.Handle(), qids.front());
    // The speak, search and dictionary items depend on the first selected question having text.
    const bool hasText = !question.IsEmpty();

    QMenu menu(owner_);
    AddCommand(menu, QStringLiteral("発音(&S)"), CTabpageSmartlearning::kSpeakCommand)->setEnabled(hasText);
    AddCommand(menu, QStringLiteral("検索(&F)..."), CTabpageSmartlearning::kSearchCommand)->setEnabled(hasText);
    AddCommand(menu, QStringLiteral("編集(&E)..."), CTabpageSmartlearning::kEditCommand)->setEnabled(!qids.empty());
    QMenu *webDicts = menu.addMenu(QStringLiteral("Web辞書で検索(&W)"));
    webDicts->setEnabled(hasText);
    // Dictionary entries are added only when there is text to look up.
    if (hasText) {
        QuestionContextMenuPopup::AddWebDictItems(
            *webDicts, QuestionContextMenu::TrimmedItemsForQuestion(host_.QuestionMenuPort().WebDicts(), question));
    }
    menu.addSeparator();
    AddCommand(menu, QStringLiteral("リストから削除(&D)..."), CTabpageSmartlearning::kRemoveCommand)
        ->setEnabled(!qids.empty());
    QMenu *levels = menu.addMenu(QStringLiteral("記憶レベルの変更(&L)"));
    levels->setEnabled(!qids.empty());
    // Every level item is added; the submenu's enabled state gates them all.
    for (int command = CTabpageSmartlearning::kLevelACommand; command <= CTabpageSmartlearning::kLevelFCommand;
         ++command) {
        const QChar group = QChar(kLevelGroups[command - CTabpageSmartlearning::kLevelACommand]);
        AddCommand(*levels, QStringLiteral("Level %1 に変更(&%1)").arg(group), command);
    }

    const QuestionContextMenuPopup::Choice choice =
        QuestionContextMenuPopup::ExecMenu(menu, view_.viewport()->mapToGlobal(pos));
    // A dictionary choice opens the lookup; otherwise a nonzero command runs, and 0 does nothing.
    if (choice.lookup)
        host_.QuestionMenuPort().OpenWebDict(choice.lookup->word, choice.lookup->entry);
    else if (choice.command != 0)
        Run(choice.command);
}

bool SmartLearningListCommands::Write(const std::function<bool(const sqliteplus::StatementPtr &)> &write)
{
    // The runner works on the list connection's database file; a failure is shown through
    // ShowMessage.
    PatientWriteRunner runner(list_.Connection().FilePath(), writePatienceMsec_, owner_);
    return runner.WriteOrTell(write, kWriteFailed, [this](const QString &text) { ShowMessage(text); });
}

void SmartLearningListCommands::ShowMessage(const QString &text)
{
    QMessageBox::information(owner_, kAppTitle, text);
}
