#pragma once

class CZelEditorDoc;
namespace sqliteplus {
class Connection;
}

// What the quick finder asks of the program around it: the set a found question goes into,
// the connection its result menu reads through, and the opening of a set. The editor's
// frame implements it (MainFrameQuickFinderHost); tests hand in their own.
class QuickFinderHost
{
public:
    // The set the maker works in, even while another window has the desktop's focus, and
    // its selected row (-1 without one); no document when no set's window is open.
    struct SetRow
    {
        CZelEditorDoc *doc = nullptr;
        int row = -1;
    };

    virtual ~QuickFinderHost() = default;

    virtual SetRow ActiveSetRow() const = 0;
    virtual sqliteplus::Connection &Connection() const = 0;
    virtual void OpenSet(int sid) = 0;
};
