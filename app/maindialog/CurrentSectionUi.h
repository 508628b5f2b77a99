#pragma once

#include <QString>

// What the current set and mode need of the main window: the choosers, a message, and the
// window's refresh once the set or the mode changed.
class CurrentSectionUi
{
public:
    enum class Lookup {
        Found,
        // Read, and there is no element at that path.
        Missing,
        // Not read (another program kept the database, or the read failed): nothing is
        // known of the element, the learner was told why.
        Unread,
    };

    virtual ~CurrentSectionUi() = default;

    // The set chooser, where a set or a folder may be chosen, preselecting the element of
    // that path and id; false when cancelled. The chooser read the chosen element as it
    // handed it over: its id and path are those of an element that is there.
    virtual bool ChooseSection(const QString &prompt, const QString &path, int sid, QString &chosenPath,
                               int &chosenId) = 0;
    // The id of the element at path from the root, read off the window's thread while the
    // window goes on painting, waiting for another program's lock behind a note.
    virtual Lookup FindSection(const QString &path, int &sid) = 0;
    // The mode chooser; false when cancelled.
    virtual bool ChooseMode(int &mid) = 0;
    // A message owned by the main window, with the program's title as caption.
    virtual void ShowMessage(const QString &text) = 0;
    virtual void CloseSplash() = 0;
    // Shows the recent-set list, the mode list and the counts of the current set again;
    // while another program holds the database, once it frees.
    virtual void RefreshView() = 0;
    // The first run's set goes into the learner's smart-learning list, which then chooses
    // and computes its levels.
    virtual void AddFirstSectionToSmartLearning() = 0;
};
