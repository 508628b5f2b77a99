#pragma once

#include "study/StudyEngineCommand.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class CStudyDlgControls;
class DdePdicInstallation;
class QDialog;
class QuestionContextMenuPort;
class SimpleBrowserLink;
class StudyEngine;
struct StudyRunParams;
struct StudyWindowServices;
namespace zdb3 { class Question; }

// The study window's tools around the current and the previous question: its menus,
// editing a question, the binder, the question list and the search, the web dictionary in
// the window's own browser, PDIC and the concordancer, the examples and copying. None of
// them changes the run's state, counts or points; each reports through the status message
// or a message box of its own.
class StudyDlgTools : public QObject
{
    Q_OBJECT

public:
    // Everything given outlives the tools. The engine is asked for when a tool runs: the
    // window makes it once the run starts.
    StudyDlgTools(QDialog *window, const StudyWindowServices &services, const StudyRunParams &params,
                  CStudyDlgControls &controls, std::function<StudyEngine *()> engine);
    ~StudyDlgTools() override;

    // A command of the window's keys and buttons; menus open at the cursor when they come
    // from a button, else at the window's top-left corner.
    void Run(StudyCommand command, bool fromButton);
    // A command of the tools' menus (StudyToolsMenu::Command).
    void RunMenuCommand(int command);

    // The lookups asked for after every answer, once per question.
    void RunAutoLookups();
    // Shows the word in the web dictionary index, in the window's browser; nothing when
    // the dictionary or the word is missing.
    void DoWebDicSearch(int index, const QString &word);

    void EditQuestion(bool current);
    void SavePreviousToBinder();
    void OpenSearch();
    void OpenQuestionList();
    void PdicSearch(bool showMessages);
    void ConcordancerSearch(bool showMessages);
    void ShowExamples(bool showMessages);
    void SpeakExamples();
    void OpenOptions();
    void CopyQuestion();
    // The manual at its page on studying (F1, the button F01).
    void OpenHelp();

    // The run's window closes: the browser's place is kept for the next run and the
    // browser goes with it.
    void OnWindowClosing();

    // The window's web dictionary browser, a program of its own started on demand.
    SimpleBrowserLink &Browser() const;

    // Where a menu opens: at the cursor, or at the window's top-left corner.
    QPoint MenuPoint(bool atCursor) const;

private:
    void ShowContextMenu(bool atCursor);
    void ShowPreviousQuestionMenu(bool atCursor);
    void ShowWebDictMenu(bool atCursor);
    void ShowCopyMenu(const QPoint &pos);
    // The search's text: the current question's first answer once it has been answered.
    QString AnsweredFirstAnswer() const;
    QString CurrentFirstAnswer() const;
    // After the search or the question list: an edited current or previous question is
    // shown as its edit stored it, as after the window's own editor. Nothing is read: another
    // program may hold the database by the time the list closes.
    void ShowEditedAgain(const std::map<int, zdb3::Question> &edited);
    QuestionContextMenuPort &QuestionTools() const;
    const DdePdicInstallation &Pdic() const;
    QString VoiceFolder() const;
    void ShowMessage(const QString &text) const;
    void Status(const QString &text) const;

    QDialog *window_;
    const StudyWindowServices &services_;
    const StudyRunParams &params_;
    CStudyDlgControls &controls_;
    std::function<StudyEngine *()> engine_;
    // What stands in for what the program did not give.
    std::unique_ptr<QuestionContextMenuPort> noQuestionTools_;
    std::unique_ptr<DdePdicInstallation> registeredPdic_;
    std::unique_ptr<SimpleBrowserLink> browser_;
};
