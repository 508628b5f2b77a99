/*
 * Tests drive a StudyEngine on fake ports and check, mode by mode, what the view shows, what is
 * spoken or played, which timers run and how the counters move. Each test builds a
 * StudyEngineHarness from a mode number, the question ids to ask and often a scripted random
 * sequence. It adds the same three words, then calls Begin, or Start alone, and fires timers by
 * hand. Nothing moves on its own: a timer acts only when a test calls Fire or Settle, so the order
 * of those calls decides which state each expectation sees. The last tests check the key table and
 * the state names as a skin sees them, without running a question.
 */
#include "StudyEngineFakes.h"

// What each mode shows and asks, the time limits and the keys.

namespace {

using Qids = std::vector<int>;

// Question 1 has two answers so that tests can answer each in turn, and its question item starts
// with a % marker that the engine shows as a bracketed prefix (the prompt becomes "【名詞】林檎").
// Questions 2 and 3 have one answer each.
void AddWords(FakeQuestions &questions)
{
    questions.Add(1, {QStringLiteral("%no林檎")}, {QStringLiteral("apple"), QStringLiteral("pomme")});
    questions.Add(2, {QStringLiteral("梨")}, {QStringLiteral("pear")});
    questions.Add(3, {QStringLiteral("桃")}, {QStringLiteral("peach")});
}

TEST(StudyDisplay, BeforeTheFirstQuestionNothingCanBeAnswered)
{
    StudyEngineHarness run(0, {1});
    AddWords(run.questions);
    // Start alone leaves the run in Init with the start timer set to 1000 ms, and the answer box
    // stays disabled until that timer fires.
    run.Engine().Start();
    const StudyViewState &shown = run.view.shown;
    EXPECT_EQ(run.Engine().State(), StudyState::Init);
    EXPECT_EQ(shown.judgeMessage, QStringLiteral("まもなく始まります。がんばってください！"));
    EXPECT_EQ(shown.caption, QStringLiteral("Set - Zelvo"));
    EXPECT_EQ(shown.instruction, QStringLiteral("日本語を英語に訳そう！"));
    EXPECT_FALSE(shown.answerBoxEnabled);
    EXPECT_EQ(run.timers.running.at(StudyEngine::kStartTimer), 1000);
    // Text typed during Init is not judged; the state is still Init afterwards.
    run.Type(QStringLiteral("apple"));
    EXPECT_EQ(run.Engine().State(), StudyState::Init);

    // Firing the start timer shows question 1, enables the box and moves focus to it.
    run.Fire(StudyEngine::kStartTimer);
    EXPECT_EQ(run.Engine().State(), StudyState::Reply);
    EXPECT_TRUE(run.view.shown.answerBoxEnabled);
    EXPECT_EQ(run.view.shown.prompt, QStringLiteral("【名詞】林檎"));
    EXPECT_EQ(run.view.focus, StudyFocus::AnswerBox);
}

TEST(StudyDisplay, ARightTypedAnswerShowsEachAnswerInTurn)
{
    StudyEngineOptions options = StudyEngineHarness::QuietOptions();
    // With stopAfterAnswer the run waits for a key once every answer has been shown;
    // correctWaitMsec sets the 300 ms gap between shown answers.
    options.stopAfterAnswer = true;
    options.correctWaitMsec = 300;
    // The praise of the first answer is drawn (0) and replaced by the question for more;
    // the second draws 2.
    StudyEngineHarness run(0, {1, 2}, options, {0, 2});
    AddWords(run.questions);
    run.Begin();
    // Judging ignores case, so "Pomme" is right; with one answer still owed, the box is cleared
    // and the engine asks for more instead of finishing.
    run.Type(QStringLiteral("Pomme"));
    EXPECT_EQ(run.view.shown.judgeMessage, QStringLiteral("ほかには？"));
    EXPECT_EQ(run.view.answerBox, QString());
    run.Type(QStringLiteral("apple"));
    EXPECT_EQ(run.view.shown.judgeMessage, QStringLiteral("正解だよ。調子いいんでない？"));
    EXPECT_EQ(run.Engine().State(), StudyState::WaitDisplayAnswer);
    EXPECT_EQ(run.view.shown.answerText, QStringLiteral("apple"));
    EXPECT_EQ(run.timers.running.at(StudyEngine::kNextAnswerTimer), 300);
    // Each tick shows the next answer in list order ("apple", then "pomme"), not in the order they
    // were typed; the tick after the last one ends in WaitNextTrigger.
    run.Fire(StudyEngine::kNextAnswerTimer);
    EXPECT_EQ(run.view.shown.answerText, QStringLiteral("pomme"));
    run.Fire(StudyEngine::kNextAnswerTimer);
    EXPECT_EQ(run.Engine().State(), StudyState::WaitNextTrigger);
    EXPECT_EQ(run.sound.spoken, (std::vector<std::pair<QString, bool>>{{QStringLiteral("apple"), false},
                                                                      {QStringLiteral("pomme"), false}}));
    EXPECT_EQ(run.sound.played.size(), 2u) << "the right sound for each answer given";

    // F1 is not taken here, while Return moves on to question 2 and keeps 1 as the previous
    // question, which shows the previous button.
    EXPECT_FALSE(run.Engine().HandleKey({Qt::Key_F1, Qt::NoModifier}));
    EXPECT_TRUE(run.Engine().HandleKey({Qt::Key_Return, Qt::NoModifier}));
    EXPECT_EQ(run.Engine().CurrentQid(), 2);
    EXPECT_EQ(run.Engine().PreviousQid(), 1);
    EXPECT_TRUE(run.view.shown.previousButtonVisible);
}

TEST(StudyDisplay, AWrongTypedAnswerFlashesThenAsksForTheAnswers)
{
    StudyEngineOptions options = StudyEngineHarness::QuietOptions();
    // incorrectWaitMsec sets how long the flash runs; the clipboard option makes the spoken
    // answers get copied, joined by a space.
    options.incorrectWaitMsec = 200;
    options.useClipboardCopyOnPronounce = true;
    StudyEngineHarness run(0, {1, 2}, options);
    AddWords(run.questions);
    run.Begin();
    run.Type(QStringLiteral("ringo"));
    EXPECT_EQ(run.view.shown.judgeMessage, QStringLiteral("ざぁ～んねん、不正解！"));
    EXPECT_EQ(run.Engine().State(), StudyState::WaitFlash);
    EXPECT_FALSE(run.view.shown.answerBoxEnabled);
    EXPECT_TRUE(run.view.shown.mistakeMeaningVisible);
    EXPECT_EQ(run.Engine().RoundMistakeCount(), 1);
    // 200 ms of flashing: lit at 200, 100 and 0 ms left, then the re-input.
    for (int flash = 0; flash < 3; ++flash) {
        run.Fire(StudyEngine::kFlashTimer);
        EXPECT_EQ(run.view.shown.flashLit, flash % 2 == 0);
    }
    run.Fire(StudyEngine::kFlashTimer);
    EXPECT_FALSE(run.view.shown.flashLit);
    EXPECT_EQ(run.Engine().State(), StudyState::Reinput);
    EXPECT_EQ(run.view.shown.judgeMessage, QStringLiteral("正しい答えを入力しなさい！"));
    EXPECT_EQ(run.view.shown.retypeText, QStringLiteral("apple"));
    EXPECT_EQ(run.view.shown.mistakeMeaning, QStringLiteral("meaning of ringo"));
    EXPECT_EQ(run.sound.spoken.back(), std::make_pair(QStringLiteral("apple"), true));
    EXPECT_EQ(run.view.clipboard.back(), QStringLiteral("apple pomme"));

    // A wrong retype gets its own message and the mistake meaning of that text; the right retype
    // moves on to the second answer, and the message names the first mistake.
    run.Type(QStringLiteral("aple"));
    EXPECT_EQ(run.view.shown.judgeMessage, QStringLiteral("ちがう！"));
    EXPECT_EQ(run.view.shown.mistakeMeaning, QStringLiteral("meaning of aple"));
    run.Type(QStringLiteral("apple"));
    EXPECT_EQ(run.view.shown.judgeMessage, QStringLiteral("これも入力しなさい！（最初の間違え：ringo）"));
    EXPECT_EQ(run.view.shown.retypeText, QStringLiteral("pomme"));
    // The 90 s that pass before the last retype are capped, so the total answer time is 60000 ms.
    run.clock.Advance(90000);
    run.Type(QStringLiteral("pomme"));
    EXPECT_EQ(run.view.shown.judgeMessage, QStringLiteral("はい、ごくろうさま！"));
    EXPECT_EQ(run.Engine().State(), StudyState::WaitDisplayAnswer);
    EXPECT_EQ(run.Engine().TotalAnswerMsec(), 60000) << "a re-input's time counts up to a minute";
    // With QuietOptions the after-answer timer leads straight to question 2.
    run.Fire(StudyEngine::kAfterAnswerTimer);
    EXPECT_EQ(run.Engine().CurrentQid(), 2) << "no key is waited for after a mistake";
    EXPECT_EQ(run.Engine().Counters().wrongFirst, 1);
    EXPECT_EQ(run.Engine().Counters().rightFirst, 0);
}

TEST(StudyDisplay, AnEditedQuestionIsShownAsTheSaveStoredItWithoutReadingItAgain)
{
    StudyEngineHarness run(0, {1, 2});
    AddWords(run.questions);
    run.Begin();
    // A wrong answer followed by Settle leaves the run re-typing question 1.
    run.Type(QStringLiteral("x"));
    run.Settle();
    ASSERT_EQ(run.Engine().State(), StudyState::Reinput);
    zdb3::Question stored = run.questions.questions.at(1);
    stored.SetQuestionList({QStringLiteral("林檎")});
    stored.SetAnswerList({QStringLiteral("Apple")});
    // Another program took the database since the save: a read would find nothing.
    run.questions.unreadable = {1, 2};
    // The read count is taken before the edit so that the check below proves TakeEditedQuestion
    // reads nothing.
    const size_t reads = run.questions.reads.size();
    run.Engine().TakeEditedQuestion(stored);
    EXPECT_EQ(run.questions.reads.size(), reads);
    // The edited copy is used as given: its item has no % marker, so no prefix appears, and the
    // retype text is the edited answer.
    EXPECT_EQ(run.view.shown.prompt, QStringLiteral("林檎"));
    EXPECT_EQ(run.view.shown.retypeText, QStringLiteral("Apple"));
    // "apple" matches the edited "Apple" because judging ignores case.
    run.Type(QStringLiteral("apple"));
    EXPECT_EQ(run.Engine().State(), StudyState::WaitDisplayAnswer);

    // Another question's edit leaves the one shown as it is.
    zdb3::Question other = run.questions.questions.at(2);
    other.SetQuestionList({QStringLiteral("別")});
    // Question 2 is not the one shown, so its edit must leave the current question unchanged.
    run.Engine().TakeEditedQuestion(other);
    EXPECT_EQ(run.Engine().CurrentQuestion()->GetQuestion(0), QStringLiteral("林檎"));
}

TEST(StudyDisplay, DecidingWithoutReturnAcceptsARightAnswerAsItIsTyped)
{
    StudyEngineOptions options = StudyEngineHarness::QuietOptions();
    options.decideWithoutReturn = true;
    StudyEngineHarness run(0, {2});
    // The options are assigned after the harness is built, and they still take effect because the
    // engine is only created on the first Engine() call, inside Begin.
    run.options = options;
    AddWords(run.questions);
    run.Begin();
    // With decideWithoutReturn each change of the box is judged: the prefix "pea" keeps Reply, and
    // the full "pear" is accepted and counted right at the first try.
    run.Engine().OnAnswerChanged(QStringLiteral("pea"));
    EXPECT_EQ(run.Engine().State(), StudyState::Reply);
    run.Engine().OnAnswerChanged(QStringLiteral("pear"));
    EXPECT_EQ(run.Engine().State(), StudyState::WaitDisplayAnswer);
    EXPECT_EQ(run.Engine().Counters().rightFirst, 1);
}

TEST(StudyDisplay, FourChoicesOfferTheOtherSideAndFillMissingSlots)
{
    // Modes 1 and 3 share the four-choice layout but swap sides: mode 3 shows the Japanese prompt
    // with English choices, and mode 1 does the reverse.
    for (const int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        // Right position 2 % 4 = 2; the only candidate, 2, goes to slot 0.
        StudyEngineHarness run(mode, {1}, StudyEngineHarness::QuietOptions(), {2});
        AddWords(run.questions);
        // The only candidate given is question 2, so two slots stay empty (qid -1) and show the
        // no-choice text.
        run.questions.candidates[1] = {2};
        run.options.useSelectionStrReturn = false;
        run.Begin();
        const StudyViewState &shown = run.view.shown;
        EXPECT_EQ(run.Engine().Choices().qids, (std::array<int, 4>{2, -1, 1, -1}));
        const bool english = mode == 3;
        // Several answers are joined by CRLF in the prompt and by "/" in a choice.
        EXPECT_EQ(shown.prompt, english ? QStringLiteral("【名詞】林檎") : QStringLiteral("apple\r\npomme"));
        EXPECT_EQ(shown.choiceTexts, (std::array<QString, 4>{english ? QStringLiteral("pear") : QStringLiteral("梨"),
                                                             QStringLiteral("選択肢なし"),
                                                             english ? QStringLiteral("apple/pomme") : QStringLiteral("【名詞】林檎"),
                                                             QStringLiteral("選択肢なし")}));
        EXPECT_TRUE(shown.choiceTextsVisible);
        EXPECT_EQ(run.view.focus, StudyFocus::FirstChoice);
        EXPECT_FALSE(shown.answerBoxVisible);
        EXPECT_EQ(run.sound.spoken.size(), english ? 0u : 1u) << "mode 1 says the English it shows";

        // After the right choice its slot shows both sides joined by " = ", and only button 2 of
        // the five stays visible.
        run.Engine().Choose(2);
        EXPECT_EQ(shown.judgeMessage, QStringLiteral("正解！"));
        EXPECT_EQ(shown.choiceTexts[2], english ? QStringLiteral("apple/pomme = 【名詞】林檎")
                                                : QStringLiteral("【名詞】林檎 = apple/pomme"));
        EXPECT_EQ(shown.choiceButtonVisible, (std::array<bool, 5>{false, false, true, false, false}));
    }
}

TEST(StudyDisplay, AWrongChoiceLeavesOnlyTheRightButton)
{
    // The scripted 1 puts the right choice at position 1.
    StudyEngineHarness run(3, {1, 2}, StudyEngineHarness::QuietOptions(), {1});
    AddWords(run.questions);
    run.Begin();
    // Giving up counts as one mistake for the round.
    run.Engine().Choose(AnswerJudge::kGiveUpPosition);
    EXPECT_EQ(run.Engine().RoundMistakeCount(), 1);
    run.Settle();
    EXPECT_EQ(run.Engine().State(), StudyState::Reinput);
    // The message numbers choices from 1, so position 1 is shown as "2 番"; only that button stays
    // visible and takes the focus.
    EXPECT_EQ(run.view.shown.judgeMessage, QStringLiteral("正解は 2 番でした。"));
    EXPECT_EQ(run.view.shown.choiceButtonVisible, (std::array<bool, 5>{false, true, false, false, false}));
    EXPECT_EQ(run.view.focus, StudyFocus::RightChoice);
    // Choosing the hidden button 0 is ignored, and only the right button finishes the re-input.
    run.Engine().Choose(0);
    EXPECT_EQ(run.Engine().State(), StudyState::Reinput) << "a hidden button does nothing";
    run.Engine().Choose(1);
    EXPECT_EQ(run.Engine().State(), StudyState::WaitDisplayAnswer);
}

TEST(StudyLimits, AFourChoiceTimeOutIsOneGiveUp)
{
    StudyEngineOptions options = StudyEngineHarness::QuietOptions();
    // A 15000 ms limit: at 7500 ms half of it has gone, which puts the bar at 500.
    options.useReplyLimitEj4 = true;
    options.replyLimitEj4 = 15000;
    StudyEngineHarness run(1, {1, 2}, options);
    AddWords(run.questions);
    run.Begin();
    run.clock.Advance(7500);
    run.Fire(StudyEngine::kReplyLimitTimer);
    EXPECT_EQ(run.view.shown.limitBarPosition, 500);
    // When the full 15000 ms have passed, the limit timer stops and the timeout is judged as one
    // wrong answer with one wrong sound.
    run.clock.Advance(7500);
    run.Fire(StudyEngine::kReplyLimitTimer);
    EXPECT_FALSE(run.timers.IsRunning(StudyEngine::kReplyLimitTimer));
    EXPECT_EQ(run.Engine().State(), StudyState::WaitFlash);
    EXPECT_EQ(run.Engine().RoundMistakeCount(), 1);
    EXPECT_EQ(run.Engine().Counters().wrongAll, 1);
    EXPECT_EQ(run.sound.played.size(), 1u) << "one wrong sound";

    // The timed-out question is added to asked by hand because Answer was not used for it.
    run.asked.push_back(1);
    run.Settle();
    // The re-input on a four-choice question is a click on the right choice.
    run.Engine().Choose(run.Engine().Choices().rightPosition);
    run.Settle();
    // Two right answers cover question 2 and then question 1 in the review, so asked becomes {1,
    // 2, 1}.
    run.Answer(true);
    run.Answer(true);
    EXPECT_EQ(run.asked, (Qids{1, 2, 1})) << "asked once in the review";
}

// The time in the question editor runs neither the limit out nor the answer's time up.
TEST(StudyLimits, APausedAnswerClockHoldsTheLimitAndTheAnswersTime)
{
    StudyEngineOptions options = StudyEngineHarness::QuietOptions();
    options.useReplyLimitEj4 = true;
    options.replyLimitEj4 = 15000;
    StudyEngineHarness run(1, {1, 2}, options);
    AddWords(run.questions);
    run.Begin();
    run.clock.Advance(7500);
    // The pause takes effect after 7500 ms; the 60000 ms spent paused must not count against the
    // 15000 ms limit.
    run.Engine().PauseAnswerClock();
    run.clock.Advance(60000);
    run.Fire(StudyEngine::kReplyLimitTimer);
    EXPECT_EQ(run.Engine().State(), StudyState::Reply) << "no limit runs out in the editor";
    run.Engine().ResumeAnswerClock();
    // After the resume the limit timer sees only 7500 ms used, so the bar is again at 500 and the
    // question is still open.
    run.Fire(StudyEngine::kReplyLimitTimer);
    EXPECT_EQ(run.view.shown.limitBarPosition, 500);
    EXPECT_EQ(run.Engine().State(), StudyState::Reply);
    run.clock.Advance(1000);
    run.Engine().Choose(run.Engine().Choices().rightPosition);
    // 7500 ms before the pause plus 1000 ms after the resume gives 8500.
    EXPECT_EQ(run.Engine().TotalAnswerMsec(), 8500);
}

TEST(StudyLimits, TheTimeToStartTypingEndsWithAKeyOrJudgesTheEmptyBox)
{
    StudyEngineOptions options = StudyEngineHarness::QuietOptions();
    options.useReplyStartLimitJe = true;
    StudyEngineHarness run(0, {1, 2}, options);
    AddWords(run.questions);
    run.Begin();
    EXPECT_TRUE(run.view.shown.limitBarVisible);
    // A letter key is passed on to the box (false), but it stops the start limit and hands the bar
    // to its reset timer.
    EXPECT_FALSE(run.Engine().HandleKey({Qt::Key_A, Qt::NoModifier})) << "the letter goes on to the box";
    EXPECT_FALSE(run.timers.IsRunning(StudyEngine::kReplyStartLimitTimer));
    run.Fire(StudyEngine::kLimitBarResetTimer);
    EXPECT_FALSE(run.view.shown.limitBarVisible);
    // Question 1 is answered right so that question 2 can run its start limit with nothing typed.
    run.Answer(true);

    run.clock.Advance(5000);
    // When the start limit runs out, the empty box is judged as a wrong first answer.
    run.Fire(StudyEngine::kReplyStartLimitTimer);
    EXPECT_EQ(run.view.shown.judgeMessage, QStringLiteral("おいおい！ あきらめたのかっ？"));
    EXPECT_EQ(run.Engine().Counters().wrongFirst, 1);
}

TEST(StudyLimits, ALimitOfNoTimeRunsOutAtOnce)
{
    StudyEngineOptions options = StudyEngineHarness::QuietOptions();
    options.useReplyLimitEj = true;
    // Mode 2 with a 0 ms limit: the first fire of the limit timer is already a wrong first answer.
    options.replyLimitEj = 0;
    StudyEngineHarness run(2, {1}, options);
    AddWords(run.questions);
    run.Begin();
    run.Fire(StudyEngine::kReplyLimitTimer);
    EXPECT_EQ(run.Engine().Counters().wrongFirst, 1);
}

TEST(StudyLimits, ChoicesShowOnceTheirDelayHasPassed)
{
    StudyEngineOptions options = StudyEngineHarness::QuietOptions();
    options.useShowLimitJe4 = true;
    options.showLimitJe4 = 1000;
    // Mode 3 with a 1000 ms show delay: choice texts stay hidden and all five buttons stay
    // disabled until the delay has passed.
    StudyEngineHarness run(3, {1, 2}, options);
    AddWords(run.questions);
    run.Begin();
    EXPECT_FALSE(run.view.shown.choiceTextsVisible);
    EXPECT_EQ(run.view.shown.choiceButtonEnabled, (std::array<bool, 5>{}));
    // A choice made before the delay has passed is ignored; the run stays in Reply.
    run.Engine().Choose(0);
    EXPECT_EQ(run.Engine().State(), StudyState::Reply);
    // At 999 ms the texts are still hidden, and the next millisecond shows them and stops the show
    // timer.
    run.clock.Advance(999);
    run.Fire(StudyEngine::kShowLimitTimer);
    EXPECT_FALSE(run.view.shown.choiceTextsVisible);
    run.clock.Advance(1);
    run.Fire(StudyEngine::kShowLimitTimer);
    EXPECT_TRUE(run.view.shown.choiceTextsVisible);
    EXPECT_FALSE(run.timers.IsRunning(StudyEngine::kShowLimitTimer));
    run.Engine().Choose(0);
    EXPECT_EQ(run.Engine().State(), StudyState::WaitDisplayAnswer);
}

TEST(StudyDisplay, ACardStartsOnItsAnswerSideAndTurns)
{
    // Mode 5 is a card: it opens on the answer side, speaks the first answer with purge set and
    // puts the focus on the OK button.
    StudyEngineHarness run(5, {1});
    AddWords(run.questions);
    run.Begin();
    const StudyViewState &shown = run.view.shown;
    EXPECT_EQ(shown.instruction, QStringLiteral("覚えたらOKボタンを、まだ覚えてなければNGボタンを押しましょう！"));
    EXPECT_EQ(shown.prompt, QStringLiteral("apple\r\npomme"));
    EXPECT_TRUE(shown.questionCardButtonVisible);
    EXPECT_FALSE(shown.answerCardButtonVisible);
    EXPECT_EQ(run.sound.spoken, (std::vector<std::pair<QString, bool>>{{QStringLiteral("apple"), true}}));
    EXPECT_EQ(run.view.focus, StudyFocus::CardOk);

    run.Engine().ShowQuestionCard();
    EXPECT_EQ(shown.prompt, QStringLiteral("【名詞】林檎"));
    EXPECT_TRUE(shown.answerCardButtonVisible);
    // Each turn back to the answer side speaks the next answer, so the second turn says "pomme".
    run.Engine().ShowAnswerCard();
    EXPECT_EQ(shown.prompt, QStringLiteral("apple\r\npomme"));
    EXPECT_EQ(run.sound.spoken.back().first, QStringLiteral("pomme")) << "the next answer each time";

    // NG on a card goes straight on; after Settle the run is in the first review round with no
    // re-input.
    run.Engine().CardNg();
    EXPECT_EQ(shown.judgeMessage, QStringLiteral("がんばりましょう！"));
    run.Settle();
    EXPECT_EQ(run.Engine().Round(), StudyRound::Review1) << "no re-input on a card";
}

TEST(StudyDisplay, DictationSpeaksTheAnswerAndShowsTheTextOnceAnswered)
{
    // Mode 6 hides the question text and speaks the answer of question 2 instead.
    StudyEngineHarness run(6, {2, 3});
    AddWords(run.questions);
    run.Begin();
    EXPECT_FALSE(run.view.shown.promptVisible);
    EXPECT_EQ(run.sound.spoken, (std::vector<std::pair<QString, bool>>{{QStringLiteral("pear"), true}}));
    // The question text is shown only once the answer is right, and the run then waits for a key
    // even though QuietOptions turns stopAfterAnswer off.
    run.Type(QStringLiteral("pear"));
    EXPECT_TRUE(run.view.shown.promptVisible);
    EXPECT_EQ(run.view.shown.prompt, QStringLiteral("梨"));
    run.Settle();
    EXPECT_EQ(run.Engine().State(), StudyState::WaitNextTrigger) << "always, in dictation";
}

TEST(StudyDisplay, SpeedReplyShowsTheAnswersToType)
{
    // Mode 4 shows every answer joined by ", " and speaks them as one string.
    StudyEngineHarness run(4, {1});
    AddWords(run.questions);
    run.Begin();
    EXPECT_EQ(run.view.shown.answerText, QStringLiteral("apple, pomme"));
    EXPECT_TRUE(run.view.shown.answerTextVisible);
    EXPECT_EQ(run.sound.spoken.back(), std::make_pair(QStringLiteral("apple, pomme"), true));
}

TEST(StudyDisplay, HintsShowOnAskingAndAfterTheAnswer)
{
    StudyEngineHarness run(0, {1});
    AddWords(run.questions);
    // The hint is set on the stored copy before Begin, so the engine reads it with the question.
    run.questions.questions.at(1).SetHintList({QStringLiteral("a...")});
    run.Begin();
    EXPECT_TRUE(run.view.shown.hintButtonVisible);
    EXPECT_FALSE(run.view.shown.descriptionVisible);
    // The description already holds the hint but stays hidden until ShowHint, which also hides the
    // hint button.
    EXPECT_EQ(run.view.shown.description, QStringLiteral("a..."));
    run.Engine().ShowHint();
    EXPECT_TRUE(run.view.shown.descriptionVisible);
    EXPECT_FALSE(run.view.shown.hintButtonVisible);
    EXPECT_TRUE(run.view.shown.showHint);
}

TEST(StudyKeys, HintKeysRevealTheAnswer)
{
    StudyEngineHarness run(0, {1});
    AddWords(run.questions);
    run.Begin();
    // Each F2 press shows one more letter of answer 1 until three are shown; the fourth press
    // starts on answer 2 with its first letter, as the status message shows.
    const QString boxes[] = {QStringLiteral("a"), QStringLiteral("ap"), QStringLiteral("app"), QStringLiteral("p")};
    for (const QString &box : boxes) {
        EXPECT_TRUE(run.Engine().HandleKey({Qt::Key_F2, Qt::NoModifier}));
        EXPECT_EQ(run.view.answerBox, box);
    }
    EXPECT_EQ(run.view.shown.statusMessage, QStringLiteral("答え 2 のヒントです"));
    // Each F3 press gives the length of the next answer, numbered from 1, and the status timer
    // clears the message.
    run.Engine().HandleKey({Qt::Key_F3, Qt::NoModifier});
    EXPECT_EQ(run.view.shown.statusMessage, QStringLiteral("答え 1 は 5 文字です"));
    run.Engine().HandleKey({Qt::Key_F3, Qt::NoModifier});
    EXPECT_EQ(run.view.shown.statusMessage, QStringLiteral("答え 2 は 5 文字です"));
    run.Fire(StudyEngine::kStatusTimer);
    EXPECT_EQ(run.view.shown.statusMessage, QString());

    // Function button 8 speaks the answers in turn, one per press.
    run.Engine().RunFunctionButton(8, Qt::NoModifier);
    run.Engine().RunFunctionButton(8, Qt::NoModifier);
    EXPECT_EQ(run.sound.spoken, (std::vector<std::pair<QString, bool>>{{QStringLiteral("apple"), true},
                                                                      {QStringLiteral("pomme"), true}}));
    // Function button 4 opens the context menu tool, marked as coming from a button.
    run.Engine().RunFunctionButton(4, Qt::NoModifier);
    EXPECT_EQ(run.view.tools, (std::vector<std::pair<StudyCommand, bool>>{{StudyCommand::ContextMenu, true}}));
    // Ctrl+B is not taken while there is no previous question.
    EXPECT_FALSE(run.Engine().HandleKey({Qt::Key_B, Qt::ControlModifier})) << "no previous question yet";
}

TEST(StudyKeys, TheKeyTable)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // The key, its modifiers and whether the run waits for the next trigger select the command.
    // Space, Backspace and Shift+Q move on only while waiting, and the modifiers tell Ctrl+D
    // (nothing) from Ctrl+Shift+D. The same key maps to a different command with Shift or Ctrl, as
    // F12 does.
    const struct { int key; Qt::KeyboardModifiers mods; bool waiting; StudyCommand command; } cases[] = {
        {Qt::Key_Space, none, true, StudyCommand::NextQuestion},
        {Qt::Key_Backspace, none, true, StudyCommand::NextQuestion},
        {Qt::Key_Q, shift, true, StudyCommand::NextQuestion},
        {Qt::Key_Space, none, false, StudyCommand::None},
        {Qt::Key_Escape, none, false, StudyCommand::StopLimitsAndSounds},
        {Qt::Key_D, ctrl | shift, false, StudyCommand::AssignPronunciationSymbols},
        {Qt::Key_D, ctrl, false, StudyCommand::None},
        {Qt::Key_E, ctrl, true, StudyCommand::ContextMenu},
        {Qt::Key_E, alt, false, StudyCommand::ContextMenu},
        {Qt::Key_F4, none, false, StudyCommand::ContextMenu},
        {Qt::Key_F4, alt, false, StudyCommand::None},
        {Qt::Key_B, alt, false, StudyCommand::PreviousQuestionMenu},
        {Qt::Key_F, ctrl, false, StudyCommand::SearchDialog},
        {Qt::Key_F, ctrl | shift, false, StudyCommand::FirstWebDictionary},
        {Qt::Key_F12, none, false, StudyCommand::SearchDialog},
        {Qt::Key_F12, shift, false, StudyCommand::FirstWebDictionary},
        {Qt::Key_F12, ctrl, false, StudyCommand::WebDictionaryMenu},
        {Qt::Key_G, ctrl, false, StudyCommand::Hint},
        {Qt::Key_F1, none, false, StudyCommand::None},
        {Qt::Key_F5, none, false, StudyCommand::ReloadSkin},
        {Qt::Key_F6, none, false, StudyCommand::SkinMenu},
        {Qt::Key_F7, none, false, StudyCommand::QuestionList},
        {Qt::Key_F8, ctrl, false, StudyCommand::SpeakExamples},
        {Qt::Key_F9, none, false, StudyCommand::SpeakPreviousAnswer},
        {Qt::Key_F10, none, false, StudyCommand::DictionaryLookup},
        {Qt::Key_F10, ctrl, false, StudyCommand::ShowExamples},
        {Qt::Key_F11, none, false, StudyCommand::OptionsDialog},
    };
    // On a failure the message prints the key in hex, the modifiers and the waiting flag, so the
    // failing row can be found.
    for (const auto &c : cases)
        EXPECT_EQ(StudyEngineKeys::CommandForKey({c.key, c.mods}, c.waiting, true), c.command)
            << std::hex << c.key << " " << int(c.mods) << " " << c.waiting;
    EXPECT_EQ(StudyEngineKeys::CommandForFunctionButton(1, none), StudyCommand::Help);

    // Named keys have a skin name whatever the second argument, while the letter K has a name with
    // 3 but an empty one with 6, because there letters are typed.
    EXPECT_EQ(StudyEngineKeys::SkinKeyName({Qt::Key_F11, none}, 0), QStringLiteral("F11"));
    EXPECT_EQ(StudyEngineKeys::SkinKeyName({Qt::Key_Enter, none}, 0), QStringLiteral("ENTER"));
    EXPECT_EQ(StudyEngineKeys::SkinKeyName({Qt::Key_Space, none}, 5), QStringLiteral("SPACE"));
    EXPECT_EQ(StudyEngineKeys::SkinKeyName({Qt::Key_K, none}, 3), QStringLiteral("K"));
    EXPECT_EQ(StudyEngineKeys::SkinKeyName({Qt::Key_K, none}, 6), QString()) << "letters are typed";
}

TEST(StudyKeys, KeysAreTakenOnlyWhileTheRunWaitsForTheLearner)
{
    StudyEngineHarness run(0, {1});
    AddWords(run.questions);
    // F5 is not taken during Init, is taken in Reply and is refused again while the wrong-answer
    // flash runs.
    run.Engine().Start();
    EXPECT_FALSE(run.Engine().HandleKey({Qt::Key_F5, Qt::NoModifier}));
    run.Fire(StudyEngine::kStartTimer);
    EXPECT_TRUE(run.Engine().HandleKey({Qt::Key_F5, Qt::NoModifier}));
    run.Type(QStringLiteral("x"));
    EXPECT_FALSE(run.Engine().HandleKey({Qt::Key_F5, Qt::NoModifier})) << "not while flashing";
}

TEST(StudyStateNames, AsTheSkinSeesThem)
{
    // The round name joins the round and the state ("rereply2"), but End gives "end" whatever the
    // round.
    EXPECT_EQ(StudyStateName(StudyState::WaitDisplayAnswer), QStringLiteral("wait_displayanswer"));
    EXPECT_EQ(StudyStateName(StudyState::WaitNextTrigger), QStringLiteral("wait_nexttrigger"));
    EXPECT_EQ(StudyRoundName(StudyRound::Review2, StudyState::Reply), QStringLiteral("rereply2"));
    EXPECT_EQ(StudyRoundName(StudyRound::Review2, StudyState::End), QStringLiteral("end"));
    EXPECT_EQ(SpeakSourceName(StudySpeakSource::AutoVoiceFile), QStringLiteral("AutoVoiceFile"));
}

} // namespace
