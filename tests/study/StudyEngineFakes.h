/*
 * Each port of a study run is replaced by a fake that records in public fields what the engine
 * asked of it, so tests can read those fields directly. The clock and the timers move only when a
 * test calls Advance or fires a timer. StudyEngineHarness owns all the fakes and builds the engine
 * from them on the first call to Engine(). Params, options and questions must therefore be set
 * before that call. Begin, Fire, Settle, Type and Answer then drive the engine through questions
 * the way a learner would.
 */
#pragma once

#include "tests/support/ScriptedRandom.h"

#include "db/zdb3/DailyLog.h"
#include "study/StudyClockPort.h"
#include "db/StudyMode.h"
#include "study/StudyEngine.h"
#include "study/StudyQuestionPort.h"
#include "study/StudyRunEndPort.h"
#include "study/StudySoundPort.h"
#include "study/StudyTimerPort.h"
#include "study/StudyView.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

// Ports of a study run that record what the engine asked of them, and a clock and timers
// that tests move by hand.

class FakeView : public StudyView
{
public:
    // Only the latest state is kept, and it is overwritten in place, so a test holding a const
    // reference to shown sees every later refresh.
    void Refresh(const StudyViewState &state) override { shown = state; }
    void SetAnswerBox(const QString &text) override { answerBox = text; }
    void SetFocus(StudyFocus target) override { focus = target; }
    StudyCancelAnswer AskReviewOnCancel() override
    {
        // Counts how often the cancel question was asked and returns the preset answer, Review
        // unless a test changes it.
        ++cancelBoxes;
        return cancelAnswer;
    }
    void CopyToClipboard(const QString &text) override { clipboard.push_back(text); }
    QString DictionaryPronunciation(const QString &word) override
    {
        // A word missing from the dictionary map gives an empty string.
        return dictionary.count(word) ? dictionary.at(word) : QString();
    }
    void LookUpWebDictionary(const QString &word) override { webLookups.push_back(word); }
    void RunAutoLookups() override { ++autoLookups; }
    void RunTool(StudyCommand command, bool fromButton) override { tools.emplace_back(command, fromButton); }

    StudyViewState shown;
    QString answerBox;
    StudyFocus focus = StudyFocus::AnswerBox;
    StudyCancelAnswer cancelAnswer = StudyCancelAnswer::Review;
    int cancelBoxes = 0;
    std::vector<QString> clipboard;
    std::map<QString, QString> dictionary;
    std::vector<QString> webLookups;
    int autoLookups = 0;
    std::vector<std::pair<StudyCommand, bool>> tools;
};

class FakeClock : public StudyClockPort
{
public:
    qint64 TickMsec() override { return tick; }
    // The seconds follow tick, so each 1000 ms passed to Advance adds one second.
    qint64 NowSec() override { return 1700000000 + tick / 1000; }
    void Advance(qint64 msec) { tick += msec; }

    // The tick starts at 5000 ms, and only Advance moves it.
    qint64 tick = 5000;
};

class FakeTimers : public StudyTimerPort
{
public:
    // running maps each started timer id to its last interval; starting an id again overwrites
    // that entry and Stop removes it.
    void Start(int id, int msec) override { running[id] = msec; }
    void Stop(int id) override { running.erase(id); }
    bool IsRunning(int id) const { return running.count(id) > 0; }

    std::map<int, int> running;
};

class FakeSound : public StudySoundPort
{
public:
    StudySpeakSource Speak(const zdb3::Question *, const QString &text, bool purge) override
    {
        // Records the text with its purge flag and always reports Speech5 as the source.
        spoken.emplace_back(text, purge);
        return StudySpeakSource::Speech5;
    }
    void PlaySoundFile(const QString &path) override { played.push_back(path); }
    void StopAll() override { ++stops; }

    std::vector<std::pair<QString, bool>> spoken;
    std::vector<QString> played;
    int stops = 0;
};

class FakeQuestions : public StudyQuestionPort
{
public:
    bool HoldForQuestion() override
    {
        // The first heldTries calls fail as if the database were held elsewhere; after that each
        // call succeeds and adds one to holds.
        if (heldTries > 0) {
            --heldTries;
            return false;
        }
        ++holds;
        return true;
    }
    // Paired with HoldForQuestion, this keeps holds at the number of holds not yet released.
    void ReleaseAfterQuestion() override { --holds; }
    std::optional<zdb3::Question> Read(int qid) override
    {
        // Every read is logged, including failed ones; an id that is unreadable or was never added
        // gives nullopt, otherwise the stored question is returned.
        reads.push_back(qid);
        if (unreadable.count(qid) || !questions.count(qid))
            return std::nullopt;
        return questions.at(qid);
    }
    std::vector<int> ChoiceCandidates(int qid, const QString &) override
    {
        // Preset candidates win; otherwise every other question id is returned in ascending order,
        // since the map is ordered.
        if (candidates.count(qid))
            return candidates.at(qid);
        std::vector<int> others;
        for (const auto &[other, question] : questions)
            if (other != qid)
                others.push_back(other);
        return others;
    }
    QString MistakeMeaning(const QString &text, const std::vector<int> &) override
    {
        // Built from the text alone, so tests can tell which mistake the meaning belongs to.
        return QStringLiteral("meaning of ") + text;
    }

    // A question with its question items and answer items.
    void Add(int qid, std::vector<QString> question, std::vector<QString> answers)
    {
        // Every list the engine reads is set, the unused ones to empty; insert_or_assign replaces
        // a question whose id is added again.
        zdb3::Question q(nullptr, qid);
        q.SetQuestionList(question);
        q.SetAnswerList(answers);
        q.SetHintList({});
        q.SetDescriptionList({});
        q.SetPronounceList({});
        questions.insert_or_assign(qid, q);
    }

    std::map<int, zdb3::Question> questions;
    std::map<int, std::vector<int>> candidates;
    std::set<int> unreadable;
    std::vector<int> reads;
    // Tries still to find the database held by another program.
    int heldTries = 0;
    // Holds not yet given back.
    int holds = 0;
};

class FakeRunEnd : public StudyRunEndPort
{
public:
    void ShowResult(const StudyRunSummary &summary) override
    {
        // Keeps the values of the last summary shown, with results counting how many were shown.
        ++results;
        resultCounters = summary.counters;
        resultPoints = summary.points;
        resultKeystrokes = summary.keystrokes;
    }
    void SaveRun(const StudyRunSummary &summary, const std::vector<int> &trashQids,
                 std::function<void(StudyRunEnd)> landed) override
    {
        ++saves;
        trashed = trashQids;
        savedQuestions = summary.log.questions;
        savedStrokes = summary.log.Strokes;
        savedPoints = summary.points;
        // Calls landed before returning, so the engine sees the outcome at once: Saved unless
        // saveSucceeds is false.
        landed(saveSucceeds ? StudyRunEnd::Saved : StudyRunEnd::NotSaved);
    }
    void Close(StudyRunEnd how) override { closed.push_back(how); }

    std::vector<int> trashed;
    int results = 0;
    ScoreCounters resultCounters;
    // -1 in these fields means the engine never reported a value.
    int resultPoints = -1;
    int resultKeystrokes = -1;
    int saves = 0;
    bool saveSucceeds = true;
    std::map<int, zdb3::DailyQuestionLog> savedQuestions;
    int savedStrokes = -1;
    int savedPoints = -1;
    std::vector<StudyRunEnd> closed;
};

// A study run on fake ports. Options are the defaults without time limits and with no wait
// for a key after a right answer, so that a run moves on by its timers alone; a test turns
// back on what it looks at.
class StudyEngineHarness
{
public:
    static StudyEngineOptions QuietOptions()
    {
        // Starts from the default options and turns off every time limit and the wait after a
        // right answer.
        StudyEngineOptions options;
        options.useReplyStartLimitJe = false;
        options.useReplyLimitEj = false;
        options.useShowLimitEj4 = false;
        options.useReplyLimitEj4 = false;
        options.useShowLimitJe4 = false;
        options.useReplyLimitJe4 = false;
        options.stopAfterAnswer = false;
        // Judge sounds need a file that exists; nothing plays it.
        options.judge.correctSound = QCoreApplication::applicationFilePath();
        options.judge.incorrectSound = QCoreApplication::applicationFilePath();
        return options;
    }

    StudyEngineHarness(int mode, std::vector<int> qids, StudyEngineOptions options = QuietOptions(),
                       std::vector<int> randomScript = {})
        : random(std::move(randomScript))
    {
        params.mode = mode;
        params.qids = std::move(qids);
        // The caption is built from this title ("Set - Zelvo" in the display tests).
        params.title = QStringLiteral("Set");
        this->options = std::move(options);
    }

    StudyEngine &Engine()
    {
        // The engine is built only once, with params, options and the fakes as they are at that
        // moment, so later changes to options do not reach it.
        if (!engine)
            engine.emplace(params, options, StudyEnginePorts{view, clock, timers, random, sound, questions, runEnd},
                           nullptr);
        return *engine;
    }

    // Starts the run and shows its first question.
    void Begin()
    {
        Engine().Start();
        Fire(StudyEngine::kStartTimer);
    }

    void Fire(int id)
    {
        // Firing a timer that is not running fails the test, and the ASSERT returns early, so
        // OnTimer is not called.
        ASSERT_TRUE(timers.IsRunning(id)) << "timer " << id << " is not running";
        Engine().OnTimer(id);
    }

    // Lets the timers of the answer just judged run until the run asks something again, or
    // its next question waits for the database.
    void Settle()
    {
        // Gives up after 100 steps. It stops as soon as the run waits for the database or leaves
        // Init, WaitDisplayAnswer and WaitFlash. Each step advances the clock by 100 ms and fires
        // the first running timer of the four, in the order listed.
        for (int step = 0; step < 100; ++step) {
            const StudyState state = Engine().State();
            if (Engine().WaitsForDatabase()
                || (state != StudyState::Init && state != StudyState::WaitDisplayAnswer
                    && state != StudyState::WaitFlash))
                return;
            clock.Advance(100);
            bool fired = false;
            for (int id : {StudyEngine::kStartTimer, StudyEngine::kAfterAnswerTimer, StudyEngine::kFlashTimer,
                           StudyEngine::kNextAnswerTimer}) {
                if (timers.IsRunning(id)) {
                    Engine().OnTimer(id);
                    fired = true;
                    break;
                }
            }
            // If none of the four timers is running, the run cannot move on by itself, and that is
            // reported as a failure.
            ASSERT_TRUE(fired) << "no timer moves the run on";
        }
        FAIL() << "the run does not settle";
    }

    void Type(const QString &text)
    {
        // The box is filled before OnAnswerChanged as the view would be, and Accept then judges it
        // the way the Return key does.
        view.answerBox = text;
        Engine().OnAnswerChanged(text);
        Engine().Accept();
    }

    // Answers the current question right or wrong in the way of its mode, completes the
    // re-input after a mistake, and moves on to the next question.
    void Answer(bool right)
    {
        StudyEngine &engine = Engine();
        const int mode = engine.Mode();
        const int qid = engine.CurrentQid();
        asked.push_back(qid);
        if (StudyMode::IsFourChoice(mode)) {
            const int rightPosition = engine.Choices().rightPosition;
            // A wrong choice is the next position wrapping at 4: with the right choice at 3,
            // position 0 is chosen.
            engine.Choose(right ? rightPosition : (rightPosition + 1) % 4);
        } else if (mode == StudyMode::kCard) {
            right ? engine.CardOk() : engine.CardNg();
        } else {
            const CAnswerList &answers = engine.Answers();
            if (right) {
                // Types the answers in list order until the engine leaves Reply, so a question
                // with one answer needs a single Type.
                for (int i = 0; i < answers.Size() && engine.State() == StudyState::Reply; ++i)
                    Type(answers.GetText(i));
            } else {
                Type(QStringLiteral("wrong"));
            }
        }
        Settle();
        if (engine.State() == StudyState::Reinput) {
            if (StudyMode::IsFourChoice(mode)) {
                engine.Choose(engine.Choices().rightPosition);
            } else {
                // Retypes whatever the view asks for until the re-input ends; each right retype
                // moves retypeText on to the next answer.
                while (engine.State() == StudyState::Reinput)
                    Type(engine.ViewState().retypeText);
            }
            Settle();
        }
        // Space moves on only from WaitNextTrigger; in any other state the run is already on its
        // next question.
        if (engine.State() == StudyState::WaitNextTrigger)
            engine.HandleKey({Qt::Key_Space, Qt::NoModifier});
    }

    StudyRunParams params{7, 3};
    StudyEngineOptions options;
    FakeView view;
    FakeClock clock;
    FakeTimers timers;
    ScriptedRandom random;
    FakeSound sound;
    FakeQuestions questions;
    FakeRunEnd runEnd;
    std::optional<StudyEngine> engine;
    // The questions answered, in order.
    std::vector<int> asked;
};
