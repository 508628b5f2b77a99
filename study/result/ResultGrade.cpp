#include "study/result/ResultGrade.h"

double CorrectRatio(int right, int wrong)
{
    const int answers = right + wrong;
    if (answers <= 0)
        return 0;
    // Multiplied first, so that a whole ratio comes out exact: dividing first makes some of
    // them a hair above or below, which moves them across a grade boundary.
    return double(right) * 100 / double(answers);
}

int GradeOfRatio(double ratio)
{
    if (ratio >= 100)
        return kPerfectGrade;
    if (ratio > 90)
        return 1;
    if (ratio > 70)
        return 2;
    if (ratio > 50)
        return 3;
    return kLowestGrade;
}

QString GradeComment(int grade)
{
    switch (grade) {
    case 0:
        return QStringLiteral("完ぺきですねっ！！");
    case 1:
        return QStringLiteral("あと一歩でしたね！");
    case 2:
        return QStringLiteral("よくできましたっ！");
    case 3:
        return QStringLiteral("ちょっと苦しかったかな？");
    default:
        return QStringLiteral("もう少しがんばろうねっ！");
    }
}
