#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/StudyContext.h"

#include <QString>

class QuestionContextMenuPort;
class QWidget;
namespace zdb3 { class Question; }

// What the question history page needs of the main dialog that hosts it: the database,
// the learner, set and mode, the options it reads and keeps, the dialog's status line and
// runs, the set chooser, and the program's speech, dictionaries and editor lock.
class CTabpageQuestionlogHost
{
public:
    virtual ~CTabpageQuestionlogHost() = default;

    virtual sqliteplus::StatementPtr Handle() = 0;
    virtual StudyContext Context() const = 0;
    // "correctrate-mode" and "default-question-count".
    virtual int CorrectRateMode() const = 0;
    virtual void StoreCorrectRateMode(int mode) = 0;
    virtual int DefaultQuestionCount() const = 0;
    // The usable questions of the current set, painted beside the checked count.
    virtual int QuestionCount() const = 0;

    virtual void SetStatusText(const QString &text) = 0;
    virtual void UpdateGuideText() = 0;
    // The page's study button: the main dialog runs the checked questions.
    virtual void StartStudy() = 0;
    // The set chooser with the prompt and the current set preselected; false on cancel.
    virtual bool ChooseSection(QWidget *owner, const QString &prompt, int &sid, QString &path) = 0;

    // Whether the pronouncing dictionary knows the word.
    virtual bool IsKnownWord(const QString &word) = 0;
    virtual QuestionContextMenuPort &QuestionMenuPort() = 0;
    virtual void SpeakQuestion(const zdb3::Question &question) = 0;
    virtual QString VoiceFolder() const = 0;
};
