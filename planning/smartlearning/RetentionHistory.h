#pragma once

#include "db/sqliteplus/Statement.h"

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// A question's memory after each run that studied it: the time of the run's end, the
// level and the rate the run saved.
struct RetentionPoint
{
    qint64 time = 0;
    int level = 0;
    int rate = 0;
};
using RetentionPoints = std::vector<RetentionPoint>;

// Reading and evaluating the learner's memory histories of the smart-learning list.
namespace RetentionHistory {

// Questions read per query.
inline constexpr int kBatchSize = 300;

// The histories of the questions (ascending time each), in batches; progress(done) is
// told after each batch and stops the reading when it returns false. False when the
// database failed or the reading was stopped (out holds what was read).
bool Read(const sqliteplus::StatementPtr &handle, int uid, const std::vector<int> &qids,
          std::map<int, RetentionPoints> &out, const std::function<bool(int done)> &progress = {});

// The histories of list sid's questions that stand in qids (ascending), for learner uid:
// the same as Read over qids, in one query over the list. Reading stops when stop is set.
// False when the database failed or the reading was stopped (out holds what was read).
bool ReadList(const sqliteplus::StatementPtr &handle, int uid, int sid, const std::vector<int> &qids,
              std::map<int, RetentionPoints> &out, const std::atomic<bool> *stop = nullptr);

// The retention (0..100) at t from the latest point at or before t; nothing before the
// first point.
std::optional<int> RetentionAt(const RetentionPoints &points, qint64 t);

} // namespace RetentionHistory
