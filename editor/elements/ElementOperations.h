#pragma once

#include "db/sqliteplus/Statement.h"
#include "editor/elements/ElementProperties.h"

#include <QString>
#include <vector>

// What the editor does to the folders and question sets of its tree, without windows: new
// elements under unique names, deletion, renaming and describing by the one name rule, and
// moving. A command that writes more than one row runs inside the caller's transaction
// (ElementWriter), which keeps a half-written command out of the file.
class ElementOperations
{
public:
    static const QString kNewFolderName;  // "新しいフォルダ"
    static const QString kNewSectionName; // "新しい問題集"

    explicit ElementOperations(sqliteplus::StatementPtr handle);

    // The connection the operations work on, for the reads a command makes around them.
    const sqliteplus::StatementPtr &Handle() const { return handle_; }

    // The folder a new element goes to when target is chosen in the tree: target itself when
    // it is a folder or the root, else the folder holding it (the root when none is found).
    int TargetFolder(int target) const;

    // A new folder or question set in the target's folder, its name made unique among
    // that folder's children: its eid, or -1 when nothing could be written.
    int NewFolder(int target);
    int NewSection(int target);

    // Puts the element with everything below it into folder fid (zdb3::MoveElement); false
    // when it could not be moved.
    bool Move(int eid, int fid);

    // Why the last NewFolder, NewSection or Move wrote nothing when a rule of the tree
    // refused it (the deepest level); empty when it was the database that failed.
    const QString &Refusal() const { return refusal_; }

    // The words the delete question uses for the element's kind.
    static QString KindName(int type);

    // The question sets a deletion of eid takes away: eid itself for a set, every set below
    // it for a folder. False when the tree could not be read.
    bool SetsConcerned(int eid, std::vector<int> &sets) const;

    // Deletes the element (a folder with everything below it; the questions stay).
    bool Delete(int eid);

    // Stores the typed name by the one name rule ("/" becomes "／") into stored. False
    // without writing when the rule refuses the name (ElementNameError tells why) or the
    // database refuses the write.
    bool Rename(int eid, const QString &typed, QString &stored);

    ElementProperties LoadProperties(int eid) const;
    // The name and the describing fields. The name is taken as given: the dialog has applied
    // the name rule.
    bool SaveProperties(int eid, const ElementProperties &properties);

private:
    int NewElement(int target, bool folder);
    // Whether height levels fit into folder fid; when the deepest level refuses them,
    // Refusal says so.
    bool FitsInto(int fid, int height);

    sqliteplus::StatementPtr handle_;
    QString refusal_;
};
