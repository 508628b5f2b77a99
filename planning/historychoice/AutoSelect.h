#pragma once

#include "planning/smartlearning/SmartLearningRates.h"

#include <QString>
#include <functional>
#include <vector>

class RandomSource;

// What a smart-learning choice is made from. Tests start from the defaults and change one
// field per case.
struct AutoSelectRequest
{
    int uid = -1;
    int sid = -1;         // the learner's smart-learning list
    qint64 now = 0;       // seconds since 1970; every retention and time refers to it
    int count = 15;       // N, how many questions to choose
    int priority = 1;     // share of new questions: 0 low, 1 middle, 2 high
    bool randomMistakeReply = true; // the option "random-mistake-reply": studied questions shuffled first
};

struct AutoSelectResult
{
    bool ok = false;          // false when a database failure interrupted the choice
    std::vector<int> chosen;  // in the order chosen: review, new, then weakest; empty on failure
    SmartLearningRateMap rates;
};

// Receives the status line of each step ("問題選択中 +--------- : [01/10] ...").
using AutoSelectStatus = std::function<void(const QString &)>;

// The share of review questions at a priority position: 0.7, 0.5 and the double just
// below 0.2, whose products with N are truncated (10 questions at position 2 give 1).
double ReviewWeight(int priority);
// How many of count questions are taken from the due reviews at that priority.
int ReviewQuestionCount(int priority, int count);

// Chooses the questions of the next smart-learning run from the learner's list: due
// reviews whose retention fell below 50 (weakest first, up to the review share), then
// never-studied questions at random, then the weakest of the rest. A question answered in
// the last three hours is no review. Runs on the given connection; a database failure is
// written to the standard error stream and gives ok false and nothing chosen.
AutoSelectResult DoAutoSelect(const sqliteplus::StatementPtr &handle, const AutoSelectRequest &request,
                              RandomSource &random, const AutoSelectStatus &status = {});
