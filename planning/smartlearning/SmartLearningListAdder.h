#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <vector>

// Where adding to the list reports its progress: the page shows it in a progress window.
class SmartLearningAddProgress
{
public:
    virtual ~SmartLearningAddProgress() = default;
    virtual void SetMessage(const QString &text) = 0;
    virtual void SetProgress(qint64 done, qint64 total) = 0;
    // The window goes before a refusal is shown.
    virtual void Close() = 0;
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

    // limit: the option "smartlearning-add-limit", the most questions the list may hold.
    SmartLearningListAdder(sqliteplus::StatementPtr handle, int listSid, int limit);

    // Refuses the root folder, and any addition after which the list could hold more than
    // the limit (the questions with an answer of the list and of each set, counted as if
    // none were in the list yet). Otherwise adds, in one transaction, every question with
    // an answer not yet in the list, once. A failure rolls everything back.
    Result Add(int elementId, SmartLearningAddProgress &progress);

    // The refusal text for a list of old questions to which new ones would be added.
    static QString LimitMessage(int limit, int newCount, int oldCount);

private:
    // The sets to add: the set itself, or every set below the folder.
    std::vector<int> SetsOf(int elementId) const;
    // Questions of the set that have an answer, duplicates included; throws QString.
    int CountWithAnswer(int sid) const;
    int CountNewQuestions(const std::vector<int> &sets, SmartLearningAddProgress &progress) const;
    // False when a write failed; added counts the questions written so far.
    bool AddToList(const std::vector<int> &sets, int &added) const;

    sqliteplus::StatementPtr handle_;
    int listSid_;
    int limit_;
};
