#pragma once

#include "editor/quickfinder/QuickFinderHost.h"

class CMainFrame;

// The quick finder's host in the editor's frame: the active set's window, the program's
// connection and its open command.
class MainFrameQuickFinderHost : public QuickFinderHost
{
public:
    explicit MainFrameQuickFinderHost(CMainFrame &frame) : frame_(frame) {}

    SetRow ActiveSetRow() const override;
    sqliteplus::Connection &Connection() const override;
    void OpenSet(int sid) override;

private:
    CMainFrame &frame_;
};
