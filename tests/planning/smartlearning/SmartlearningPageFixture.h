/*
 * Supplies a fake host that records every call the smart-learning page makes into public fields,
 * plus a fixture that builds the page over the test database. Tests call AddListQuestions, then
 * MakePage, then WaitForCalculation. MakePage needs the handle and dir from SmartLearningDatabase,
 * and it sets the host's options before constructing the page. The options field is shared: the
 * page reads it through Options and writes its graph choices back through StoreGraphRadio and
 * StoreGraphRange.
 */
#pragma once

#include "tests/support/QuestionToolsWindowSupport.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/SmartLearningDatabase.h"

#include "planning/smartlearning/CTabpageSmartlearning.h"
#include "planning/smartlearning/CTabpageSmartlearningGraph.h"
#include "planning/smartlearning/CTabpageSmartlearningHost.h"

#include <QStringList>
#include <QtTest/QTest>

#include <memory>
#include <vector>

// The main dialog as the page sees it, over the test's database.
class FakeSmartlearningHost : public CTabpageSmartlearningHost
{
public:
    FakeSmartlearningHost(sqliteplus::StatementPtr handle, QString path) : handle_(std::move(handle)), path_(std::move(path)) {}

    sqliteplus::StatementPtr Handle() override { return handle_; }
    QString DatabasePath() const override { return path_; }
    StudyContext Context() const override { return {-1, 1, 0}; }
    int SmartLearningSectionId() override { return 3; }
    SmartLearningPageOptions Options() const override { return options; }
    void StoreGraphRadio(int value) override { options.graphRadio = value; }
    void StoreGraphRange(int index) override { options.graphRange = index; }
    void SetStatusText(const QString &text) override { status = text; }
    void UpdateGuideText() override { ++choices; }
    void AnnounceProgress(const QString &text) override { announced << text; }
    void StartStudy() override { ++starts; }
    // Returns false while elementToAdd is negative, which plays the learner cancelling; otherwise
    // the chosen id is handed back through elementId.
    bool ChooseElementToAdd(QWidget *, int &elementId) override
    {
        elementId = elementToAdd;
        return elementToAdd >= 0;
    }
    QuestionContextMenuPort &QuestionMenuPort() override { return port; }
    void SpeakQuestion(const zdb3::Question &question) override { spoken.push_back(question.GetQid()); }
    QString VoiceFolder() const override { return {}; }

    SmartLearningPageOptions options;
    // What the set chooser of the add button gives; none: the learner cancels.
    int elementToAdd = -1;
    QString status;
    int choices = 0; // each choice ends by restoring the guide text
    QStringList announced;
    int starts = 0;
    std::vector<int> spoken;
    FakeQuestionPort port;

private:
    sqliteplus::StatementPtr handle_;
    QString path_;
};

// The page over a list of 40 questions, its clock stopped at kNow and its random choices scripted.
class SmartlearningPageFixture : public SmartLearningDatabase
{
protected:
    // Upper bound in milliseconds for background calculation to finish before a wait gives up.
    static constexpr int kWaitMsec = 20000;

    void AddListQuestions()
    {
        // Adds 40 questions, qids 100 to 139, all in the list section, with texts word100 to
        // word139.
        for (int qid = 100; qid < 140; ++qid)
            AddQuestion(qid, kListSid, QStringLiteral("word%1").arg(qid));
    }

    void MakePage()
    {
        host = std::make_unique<FakeSmartlearningHost>(handle, dir.filePath(QStringLiteral("model.zeldb7")));
        // Set before the page is constructed, so the page already sees 15 as the default count and
        // random reply off.
        host->options.defaultQuestionCount = 15;
        host->options.randomReply = false;
        page = std::make_unique<CTabpageSmartlearning>(*host);
        // A stopped clock makes every time-dependent text and calculation reproducible.
        page->SetClock([] { return kNow; });
        page->SetRandomSource(random);
        // A zero start delay lets the worker begin at once instead of after a pause.
        page->Worker().SetStartDelayMsec(0);
    }

    bool WaitForCalculation()
    {
        // qWaitFor processes events while it polls, so the worker's and graph's queued results
        // reach the page. It returns false after kWaitMsec.
        return QTest::qWaitFor([this] { return !page->Worker().IsBusy() && !page->Graph()->IsCalculating(); },
                               kWaitMsec);
    }

    ScriptedRandom random;
    std::unique_ptr<FakeSmartlearningHost> host;
    // Declared after host and random so that it is destroyed first and never outlives the host and
    // the random source it holds.
    std::unique_ptr<CTabpageSmartlearning> page;
};
