#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <functional>
#include <vector>

// The tree of folders and question sets: element types, names, parents, children, slash
// paths from the root, deletion and unique names. Every function takes the statement
// handle first; ids that cannot be found come back as -1.
namespace zdb3 {

using sqliteplus::StatementPtr;

// Types of element_info. Both kinds of set are question sets alike, except that a path
// lookup of a set finds only the kind the study program makes.
inline constexpr int kFolderType = 0;
inline constexpr int kEditorSectionType = 1;  // made by the editor's new-set command and imports
inline constexpr int kProgramSectionType = 2; // binders, smart-learning lists, extractions

// The id of the root folder, which has no element_info row.
inline constexpr int kRootFolderId = 0;

// The deepest level an element may stand at, counted from the root (an element in the root
// is at level 1). Every way the programs make, move or import an element keeps to it, so
// that whatever the editor holds it can export and import again. A database made elsewhere
// may hold deeper chains: they open, and the trees show them down to this level.
inline constexpr int kMaxFolderDepth = 256;

// Whether an element height levels tall (ElementHeight; a new one is 1) may go into a
// folder at folderLevel (ElementLevel). An unknown level or height (-1: no such folder, a
// folder cut off from the root, a tree that cannot be read) is not this rule's to refuse:
// the caller's own checks meet those.
bool FitsFolderDepth(int folderLevel, int height);
// What a maker is told when it does not; each caller adds where, in its own way.
QString FolderDepthLimitText();
// The level element eid stands at: 0 for the root, 1 for an element in the root; -1 when
// the chain above it breaks off or loops, or the tree cannot be read.
int ElementLevel(const StatementPtr &handle, int eid);
// The levels eid takes up with everything below it: 1 for a set or an empty folder; -1
// when the tree cannot be read.
int ElementHeight(const StatementPtr &handle, int eid);

int GetElementType(const StatementPtr &handle, int eid);
bool LoadElementName(const StatementPtr &handle, QString &out, int eid);
int GetParentFolderId(const StatementPtr &handle, int eid);
// The same, throwing the QString "Exception caught" when there is none or it cannot be
// read, as getSqlInt does.
int ReadParentFolderId(const StatementPtr &handle, int eid);
// Appends the ids of the elements directly in folder fid.
bool GetChildIds(const StatementPtr &handle, std::vector<int> &out, int fid);
int GetChildIdByName(const StatementPtr &handle, int fid, const QString &name);

// Renames the element; the name is stored as given (not made unique).
bool SetElementName(const StatementPtr &handle, const QString &name, int eid);

// Puts the element into folder fid. Refused, nothing written: the root, an element without
// a folder row, a target that is no folder, a folder put into itself or anything below it
// (the tree would loop and lose the folder from the root's sight), and a move that would
// put anything deeper than kMaxFolderDepth (FitsFolderDepth).
bool MoveElement(const StatementPtr &handle, int eid, int fid);

// The names from the root down to the element, joined by "/"; the empty text for the root.
// False when an element on the way has no name or no parent, or the parents loop.
bool GetElementPath(const StatementPtr &handle, QString &out, int eid);
// The element reached from folder start by the "/"-separated names of path (compared
// exactly), or -1.
int GetElementIdByPath(const StatementPtr &handle, int start, const QString &path);
// The element at path from the root when it is a folder, else -1.
int GetFolderIdByPath(const StatementPtr &handle, const QString &path);
// The element at path from the root when it is a question set of the study program's
// kind (a set made by the editor gives -1), else -1.
int GetSectionIdByPath(const StatementPtr &handle, const QString &path);
bool SectionExists(const StatementPtr &handle, const QString &path);

// Deletes a set (its order rows) or a folder with everything below it, and the element's
// own rows. Questions, trash rows and learners' records stay. False at the first failure;
// what was deleted stays deleted.
bool DeleteElement(const StatementPtr &handle, int eid);
// The same in one transaction: all of it or, on a failure, nothing (a folder half deleted
// would leave sets without their folder).
bool DeleteElementWhole(const StatementPtr &handle, int eid);

// name when folder fid holds no element of that name, else "name (n)" with the first free
// n from 1 to 1000 (the one with 1000 when all are taken).
QString MakeUniqueElementName(const StatementPtr &handle, int fid, const QString &name);
// The same rule over names the caller knows: taken tells whether a name is in use.
QString UniqueElementName(const QString &name, const std::function<bool(const QString &)> &taken);

// Lookups the study program's main dialog makes of an element by id.

// Whether the folder or set has its element_info row.
bool CountSectionElement(const StatementPtr &handle, int eid);

} // namespace zdb3
