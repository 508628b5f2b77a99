#include "study/Scoring.h"
#include "db/StudyMode.h"

#include <algorithm>

qint64 CappedAnswerMsec(qint64 elapsedMsec)
{
    return std::min(elapsedMsec, kAnswerTimeCapMsec);
}

int AnswerPoints(int mode, int round, bool right)
{
    // Each factor truncates on its own, in this order, so the table of points learners
    // know stays as it is (a card answered wrong in a review earns 0 and is raised to 1).
    int points = right ? 100 : 10;
    if (round == 1 || round == 2)
        points = int(points * 0.6666666666666666);
    points = int(points * StudyMode::Of(mode).pointsFactor);
    return points == 0 ? 1 : points;
}

int WithFirstRoundBonus(int points)
{
    return int(points * 1.2);
}

double KeysPerSecond(int keystrokes, qint64 totalAnswerMsec)
{
    const qint64 wholeSeconds = totalAnswerMsec / 1000;
    if (wholeSeconds <= 0)
        return 0;
    return double(keystrokes) / double(wholeSeconds);
}

double KeysPerMinute(int keystrokes, qint64 totalAnswerMsec)
{
    return KeysPerSecond(keystrokes, totalAnswerMsec) * 60;
}
