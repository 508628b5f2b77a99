#pragma once

#include "db/zdb3/Folder.h"
#include "db/zdb3/Question.h"

// Row objects by id. Nothing is read until a column is asked for, except that a folder
// must exist.
namespace zdb3 {

Question LoadQuestion(const StatementPtr &handle, int qid);
ElementInfo LoadElementInfo(const StatementPtr &handle, int eid);
Section LoadSection(const StatementPtr &handle, int sid);

// The folder fid; any fid but the root's must have exactly one element_info row, else the
// QString "フォルダ %d が取得できませんでした" is thrown (the QString "Exception caught"
// when the count itself fails).
Folder LoadFolder(const StatementPtr &handle, int fid);

} // namespace zdb3
