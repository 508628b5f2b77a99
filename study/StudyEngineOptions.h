#pragma once

#include "study/JudgeOptions.h"

// The learner's options a study run reads. The study window fills it from the user options
// when the run starts; the defaults are those of a new learner. Times are milliseconds.
struct StudyEngineOptions
{
    JudgeOptions judge;

    // The greeting shown before the first question. Tests that drive a run set it to 0.
    int startDelayMsec = 1000;

    // "correct-wait-msec": how long a judged answer stays before the next question, and
    // between the answers shown one by one. "incorrect-wait-msec": how long the window
    // flashes after a mistake, unless "no-mistake-flash".
    int correctWaitMsec = 200;
    int incorrectWaitMsec = 200;
    bool noMistakeFlash = false;
    // "stop-after-answer": after a right answer, wait for a key before the next question.
    bool stopAfterAnswer = true;
    // "enter-mistake-reply-limit": the first round pauses for a review once this many
    // mistakes have gathered; 0 never pauses.
    int enterMistakeReplyLimit = 5;
    // "show-answer-on-make-exam-card": a card starts on its answer side.
    bool showAnswerOnMakeExamCard = true;
    // "use-selection-str-return": a choice shows the question items one per line.
    bool useSelectionStrReturn = true;
    // "always-show-hint": hints are shown with the question, without the hint button.
    bool alwaysShowHint = false;
    // "decide-without-return": a right answer is accepted as soon as it is typed.
    bool decideWithoutReturn = false;

    // Time limits; which of them a mode keeps stands in its row (StudyMode::Limits). "-je":
    // the time to start typing. "-ej": the time to answer. "-ej4" and "-je4": the time
    // before the choices show, and the time to choose.
    bool useReplyStartLimitJe = true;
    int replyStartLimitCountJe = 5000;
    bool useReplyLimitEj = true;
    int replyLimitEj = 15000;
    bool useShowLimitEj4 = true;
    int showLimitEj4 = 1000;
    bool useReplyLimitEj4 = true;
    int replyLimitEj4 = 15000;
    bool useShowLimitJe4 = true;
    int showLimitJe4 = 1000;
    bool useReplyLimitJe4 = true;
    int replyLimitJe4 = 15000;

    // Voice outputs: any of them on lets the run speak.
    bool useVoice = true;
    bool useWavVoice = true;
    bool useAgentVoice = false;
    // "stop-voice-on-next-question": what plays stops when an answer is judged, and at a
    // question that says nothing by itself.
    bool stopVoiceOnNextQuestion = false;
    // "use-clipboard-copy-on-pronounce": what is spoken goes to the clipboard too.
    bool useClipboardCopyOnPronounce = false;
    // "show-pronounce": the pronunciation is shown.
    bool showPronounce = true;
    // "use-auto-webdic-search" with "auto-webdic-search-timing" 0: the web dictionary looks
    // up each question when it is shown (timing 1, after the answer, is one of the window's
    // lookups after an answer).
    bool useAutoWebdicSearch = false;
    int autoWebdicSearchTiming = 1;

    bool AnyVoice() const { return useVoice || useWavVoice || useAgentVoice; }
};
