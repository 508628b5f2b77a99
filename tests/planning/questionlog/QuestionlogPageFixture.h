/*
 * Builds the question log page over a history database where 101 was answered twice right and once
 * wrong and 102 once right, with set 3 as a copy target. FakeQuestionlogHost stands for the
 * program around the page: it records prompts and statuses and answers set choices from a queue,
 * while SilentMenuPort turns speech and web dictionaries into no-ops. A test class may override
 * AddQuestions to put more questions in before the history is written, and the page is shown and
 * reloaded last, after the host exists.
 */
#pragma once

#include "planning/questionlog/CTabpageQuestionlog.h"
#include "planning/questionlog/CTabpageQuestionlogHost.h"
#include "tests/support/HistoryDatabase.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tools/QuestionContextMenuPort.h"
#include "tools/WebDictList.h"

#include <QStringList>

#include <memory>
#include <vector>

// Reports no speech and an empty dictionary list, so the context menu offers neither.
class SilentMenuPort : public QuestionContextMenuPort
{
public:
    bool SpeechAvailable() const override { return false; }
    void AutoSpeak(const QString &) override {}
    void StopAllSounds() override {}
    const WebDictList &WebDicts() const override { return dicts; }
    void OpenWebDict(const QString &, int) override {}
    WebDictList dicts;
};

// The program around the page: keeps what the page asked of it, and answers the choice of a
// set with the sets of choices in turn.
class FakeQuestionlogHost : public CTabpageQuestionlogHost
{
public:
    FakeQuestionlogHost(sqliteplus::StatementPtr handle, StudyContext context) : handle_(handle), context_(context) {}

    sqliteplus::StatementPtr Handle() override { return handle_; }
    StudyContext Context() const override { return context_; }
    int CorrectRateMode() const override { return mode; }
    void StoreCorrectRateMode(int value) override { mode = value; }
    int DefaultQuestionCount() const override { return 15; }
    int QuestionCount() const override { return 4; }
    void SetStatusText(const QString &text) override { statuses << text; }
    void UpdateGuideText() override {}
    void StartStudy() override { ++studies; }
    // Each prompt is recorded even when the queue is empty; an empty queue answers false, as a
    // cancelled choice would, and each choice is used once.
    bool ChooseSection(QWidget *, const QString &prompt, int &sid, QString &path) override
    {
        prompts << prompt;
        if (choices.empty())
            return false;
        sid = choices.front();
        choices.erase(choices.begin());
        path = QStringLiteral("英語/set%1").arg(sid);
        return true;
    }
    // Only "grap", 102's answer, is unknown, so spell checks stop at that row.
    bool IsKnownWord(const QString &word) override { return word != QStringLiteral("grap"); }
    QuestionContextMenuPort &QuestionMenuPort() override { return menu; }
    void SpeakQuestion(const zdb3::Question &) override {}
    QString VoiceFolder() const override { return QString(); }

    int mode = 0;
    int studies = 0;
    std::vector<int> choices;
    QStringList prompts;
    QStringList statuses;
    SilentMenuPort menu;

private:
    sqliteplus::StatementPtr handle_;
    StudyContext context_;
};

// The page shown over a history of two questions asked in one run, with set 3 to copy into.
class QuestionlogPageFixture : public HistoryDatabase
{
protected:
    // Questions come before the log and history rows; the host is built over the filled database,
    // and the page gets the handle and context from it.
    void SetUp() override
    {
        HistoryDatabase::SetUp();
        AddQuestions();
        AddElement(3, 2, QStringLiteral("復習"), 1);
        AddLog();
        AddHistory(101, {.nc1 = 2, .ni1 = 1});
        AddHistory(102, {.nc1 = 1});
        host = std::make_unique<FakeQuestionlogHost>(handle, Context());
        page = std::make_unique<CTabpageQuestionlog>(*host);
        // Shown at a fixed size so cell rectangles used for clicks are laid out.
        page->resize(640, 400);
        page->show();
        page->ReloadList();
    }

    // The two questions asked; a test may add more that were never asked.
    virtual void AddQuestions()
    {
        AddQuestion(101, QStringLiteral("りんご"), QStringLiteral("apple"));
        AddQuestion(102, QStringLiteral("ぶどう"), QStringLiteral("grap"));
    }

    // Kept for the whole test, as long as the page it serves.
    RuntimeTestEnvironment runtime;
    std::unique_ptr<FakeQuestionlogHost> host;
    std::unique_ptr<CTabpageQuestionlog> page;
};
