#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <optional>
#include <vector>

// Where adding to the list reports its progress: the page shows it in a progress window.
// The addition runs on the thread of its write, which is where these are called.
class SmartLearningAddProgress
{
public:
    virtual ~SmartLearningAddProgress() = default;
    virtual void SetMessage(const QString &text) = 0;
    virtual void SetProgress(qint64 done, qint64 total) = 0;
};

// Adds the questions of a question set, or of every set below a folder, to a learner's
// smart-learning list.
class SmartLearningListAdder
{
public:
    struct Result
    {
        int added = -1;  // questions added; -1 when refused or failed
        QString message; // what to show the learner when refused or failed
    };

    // listSid: the list, read by the caller; limit: the option "smartlearning-add-limit",
    // the most questions the list may hold.
    SmartLearningListAdder(int listSid, int limit);

    // Inside the caller's transaction on handle, which it keeps only when added is 0 or
    // more. Refuses the root folder, and any addition after which the list could hold more
    // than the limit (the questions with an answer of the list and of each set, counted as
    // if none were in the list yet). Otherwise adds every question with an answer not yet
    // in the list, once. Every read it decides by is made here, in the same transaction: a
    // read that failed fails the addition, and is never taken for a set with no questions.
    // Run again from the start when the transaction is tried again.
    Result Add(const sqliteplus::StatementPtr &handle, int elementId, SmartLearningAddProgress &progress) const;

    // Why the addition is refused before anything is read (the root folder, no list), or
    // nothing.
    std::optional<QString> RefusalUnread(int elementId) const;

    // The refusal text for a list of old questions to which new ones would be added.
    static QString LimitMessage(int limit, int newCount, int oldCount);
    // What the learner is told when the addition failed.
    static QString FailedText();

private:
    // The sets to add: the set itself, or every set below the folder, none for an element
    // that is neither (or is no more); nothing when a read failed.
    static std::optional<std::vector<int>> SetsOf(const sqliteplus::StatementPtr &handle, int elementId);
    // Questions of the set that have an answer, duplicates included; throws QString.
    static int CountWithAnswer(const sqliteplus::StatementPtr &handle, int sid);
    static int CountNewQuestions(const sqliteplus::StatementPtr &handle, const std::vector<int> &sets,
                                 SmartLearningAddProgress &progress);
    // False when a read or a write failed; added counts the questions written.
    bool AddToList(const sqliteplus::StatementPtr &handle, const std::vector<int> &sets, int &added) const;

    int listSid_;
    int limit_;
};
