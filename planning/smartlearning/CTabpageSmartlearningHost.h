#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/StudyContext.h"

#include <QString>

class QuestionContextMenuPort;
class QWidget;
namespace zdb3 { class Question; }

// The learner's options that the smart-learning page reads, passed in as values so the
// page needs no settings object.
struct SmartLearningPageOptions
{
    int defaultQuestionCount = 15;   // "default-question-count": the count of the next run
    bool randomReply = true;         // "random-reply": the chosen questions run shuffled
    bool randomMistakeReply = true;  // "random-mistake-reply": studied questions shuffled first
    int addLimit = 10000;            // "smartlearning-add-limit": most questions the list may hold
    int graphRadio = 0;              // "smartlearning-graph-radio": 1 forgetting curve, else levels
    int graphRange = -1;             // "smartlearning-graph-range": index of the display period
};

// What the smart-learning page needs of the main dialog that hosts it: the application's
// database and learner, the learner's options, and the dialog's own actions. The main
// dialog calls the page back at its moments: LoadQuestions, DoAutoSelect and
// StartLevelCalcThread (or Renew for all three) after every run, when it opens and when the
// learner or the options change.
class CTabpageSmartlearningHost
{
public:
    virtual ~CTabpageSmartlearningHost() = default;

    // A statement of the application's connection.
    virtual sqliteplus::StatementPtr Handle() = 0;
    // The database file, which the level calculation opens a connection of its own to.
    virtual QString DatabasePath() const = 0;
    virtual StudyContext Context() const = 0;
    // The current learner's smart-learning list, made on first use; -1 when it cannot be.
    virtual int SmartLearningSectionId() = 0;
    virtual SmartLearningPageOptions Options() const = 0;
    // Keeps the learner's choice of graph and of display period.
    virtual void StoreGraphRadio(int value) = 0;
    virtual void StoreGraphRange(int index) = 0;

    // The status line while the next run is being chosen, and its guide text afterwards.
    virtual void SetStatusText(const QString &text) = 0;
    virtual void UpdateGuideText() = 0;
    // A step of the main dialog's opening, shown on the splash window.
    virtual void AnnounceProgress(const QString &text) = 0;

    // The page's start button: the main dialog starts a run of the page's checked questions
    // (GetCheckedQuestions).
    virtual void StartStudy() = 0;

    // The set chooser of the add button, with the current element preselected and folders
    // selectable; false when the learner cancelled.
    virtual bool ChooseElementToAdd(QWidget *owner, int &elementId) = 0;

    // Speech, stopping sounds and the web dictionaries, as the question windows use them.
    virtual QuestionContextMenuPort &QuestionMenuPort() = 0;
    // Speaks a question by the best source: its own sound file, a dictionary voice of its
    // answers, or the program's voice.
    virtual void SpeakQuestion(const zdb3::Question &question) = 0;
    // The folder that edited questions' sound files are stored relative to.
    virtual QString VoiceFolder() const = 0;
};
