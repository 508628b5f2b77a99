#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

// The texts of the smart-learning page: what its list shows per question, the counts it
// offers, its display periods and the question it asks before taking questions off the list.
namespace SmartLearningPageTexts {

// Column headers and widths (pixels) of the list, in column order.
QStringList ColumnTitles();
std::vector<int> ColumnWidths();

// The answers joined by "/".
QString AnswerText(const std::vector<QString> &answers);
// Five circles: one "●" per 20 points of retention lost (integer division), then "○".
QString RetentionText(int retention);
// When the level may rise next, from now: "今すぐ可能" when due or never answered (0),
// else minutes, hours or days, each rounded up.
QString NextLevelUpText(qint64 nextLevelUp, qint64 now);
// How long ago the question was last answered: "-" when never (0), else whole minutes,
// hours or days.
QString StudyDateText(qint64 lastStudy, qint64 now);

// The counts the count box offers for a list of that many questions.
std::vector<int> CountChoices(int listSize);

// "低", "中" or "高" for the priority of new questions 0, 1 or 2.
QString PriorityText(int priority);

struct DisplayPeriod
{
    QString text;
    int days;
};
const std::vector<DisplayPeriod> &DisplayPeriods();
// The period shown for the stored option: a negative or too large value gives "１０日".
int DisplayPeriodIndex(int option);

// The question before taking questions off the list, naming the first answers given (the
// first ten of them) and how many questions go.
QString RemovalQuestion(const std::vector<QString> &firstAnswers);

} // namespace SmartLearningPageTexts
