/*
 * Serves questions by id. Each question is read from the database through the statement handle on
 * its first request and from the cache afterwards.
 */
#include "print/DatabaseQuestionSource.h"

#include "db/zdb3/Question.h"

DatabaseQuestionSource::DatabaseQuestionSource(sqliteplus::StatementPtr handle)
    : handle_(std::move(handle))
{
}

const PrintQuestion &DatabaseQuestionSource::Question(int qid)
{
    auto it = cache_.find(qid);
    if (it == cache_.end())
        it = cache_.insert(qid, PrintQuestion::From(zdb3::Question(handle_, qid)));
    return *it;
}
