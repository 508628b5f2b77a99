#pragma once

#include <QString>

// What the editor's folder tree asks of the program: the element commands of its menu,
// its keys, its label edits and its drops. Each takes the element id the tree acts on.
class FolderTreePort
{
public:
    virtual ~FolderTreePort() = default;

    virtual bool NewFolder(int target) = 0;
    virtual bool NewSection(int target) = 0;
    virtual bool DeleteElement(int eid) = 0;
    virtual void EditElementProperties(int eid) = 0;
    // The typed name of a finished label edit; true with name set to the name as stored,
    // false when the name was refused (the old label stays).
    virtual bool RenameElement(int eid, QString &name) = 0;
    // Puts the element into folder fid; false when it could not be moved.
    virtual bool MoveElement(int eid, int fid) = 0;
    virtual void ExportElement(int eid) = 0;
    // Into eid when it is a folder, else into the folder holding it.
    virtual void ImportInto(int eid) = 0;
    // The extraction dialog with the set as its source.
    virtual void ExtractQuestions(int sid) = 0;
    // The status line, where the tree says that it waits for another program to free the
    // database.
    virtual QString StatusText() const = 0;
    virtual void SetStatusText(const QString &text) = 0;
};
