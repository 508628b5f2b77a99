#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the study dialog tells its skin before every call into the script: the run's state
// and counters, the texts the placeholders stand for, and what the pronunciation glyphs
// are to show. The host turns it into the fields of the script's table ZEL and into the
// placeholder values.
struct SkinDialogState
{
    // The state of the question: 0 init, 1 reply, 2 wait_displayanswer, 3 wait_flash,
    // 4 reinput, 5 wait_nexttrigger, 6 end.
    enum Step { Init = 0, Reply, WaitDisplayAnswer, WaitFlash, Reinput, WaitNextTrigger, End };
    // The round: 0 the first, 1 review round 1, 2 review round 2.
    enum Round { FirstRound = 0, ReviewRound, SecondReviewRound };
    // How the questions are voiced.
    enum class Voice { None, VoiceFile, AutoVoiceFile, Speech5, Speech4 };

    int step = Init;
    int round = FirstRound;
    // Study mode 0..6: je, ej4, ej, je4, speedreply, card, dictation.
    int mode = 0;

    // The answer items of the current question and, for each, whether it has been matched.
    QStringList answers;
    QList<bool> corrected;

    // The user options "show-pronounce" and "show-pronounce-by-image", the pronunciation
    // text shown and the phoneme codes (0..70) of the current lookup.
    bool showPronounce = false;
    bool showPronounceByImage = false;
    QString pronunciationText;
    QList<quint8> pronunciationCodes;

    Voice voice = Voice::None;
    // Total answer time of the run in milliseconds, and the keys typed in it.
    qint64 answerMsec = 0;
    int keystrokes = 0;
    int points = 0;

    // The counters of the run.
    int correctFirst = 0;
    int mistakeFirst = 0;
    int correctReview = 0;
    int mistakeReview = 0;
    int correctReview2 = 0;
    int mistakeReview2 = 0;
    int correctAll = 0;
    int mistakeAll = 0;
    int correctNow = 0;
    int mistakeNow = 0;

    // Questions left in the round's queue, the first round's rest saved during a review,
    // and the mistakes of the current round so far.
    int remainNow = 0;
    int remainFirst = 0;
    int mistakeRemain = 0;
    // Passes of review round 1 and of review round 2.
    int reviewPasses = 0;
    int review2Passes = 0;
    // Questions shown in the current round, and the number of questions of the run.
    int shownInRound = 0;
    int runQuestionCount = 0;

    bool showHint = false;
    bool limitBarShown = false;
    // The limit bar's position, 0..1000.
    int limitBarPosition = 0;

    // The instruction text, the status message, the answer text shown after judging and
    // the judge message.
    QString title;
    QString banner;
    QString answerShown;
    QString resultComment;
};
