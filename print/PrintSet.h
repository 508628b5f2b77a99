#pragma once

#include "print/QuestionSource.h"

#include "db/sqliteplus/Statement.h"

#include <QHash>
#include <QString>
#include <vector>

// The questions a printing window shows, read whole in one go before it opens: laying the
// pages out and drawing them ask the database nothing more, so that another program taking
// the database meanwhile can neither hold the window nor leave a card blank.
class PrintSet : public QuestionSource
{
public:
    // The set's name and its questions that have an answer, by qid. False when any of it
    // could not be read.
    bool ReadSet(const sqliteplus::StatementPtr &handle, int sid);
    // The questions qids in that order, the empty ones left out, under the set's name. False
    // when one of them could not be read.
    bool ReadQuestions(const sqliteplus::StatementPtr &handle, const std::vector<int> &qids, QString name);

    const QString &Name() const { return name_; }
    // The questions read, in print order.
    const std::vector<int> &Qids() const { return qids_; }
    // One of Qids(): the layouts ask for no other.
    const PrintQuestion &Question(int qid) override;

private:
    QString name_;
    std::vector<int> qids_;
    QHash<int, PrintQuestion> questions_;
};
