/*
 * Checks the main dialog's command table: every listed command has a run handler, every nonzero
 * toolbar id finds a command, the start and section-shortcut commands have handlers and a menu of
 * -1, and id 1 finds nothing.
 */
#include "app/maindialog/MainDialogCommandTable.h"

#include <gtest/gtest.h>

// A row without its handler would stand in the menu and do nothing when chosen.
TEST(MainDialogCommandTable, EveryCommandCarriesItsHandler)
{
    for (const MainDialogCommandInfo &command : MainDialogCommands())
        EXPECT_NE(command.run, nullptr) << command.id;
    for (int id : MainDialogToolbarCommands()) {
        // Zero entries in the toolbar list are not looked up as commands, so only the nonzero ids
        // must resolve.
        if (id != 0) {
            EXPECT_NE(FindMainDialogCommand(id), nullptr) << id;
        }
    }
    for (int id : {MainDialogCommand::kStart, MainDialogCommand::kSectionShortcut}) {
        const MainDialogCommandInfo *command = FindMainDialogCommand(id);
        ASSERT_NE(command, nullptr) << id;
        EXPECT_NE(command->run, nullptr) << id;
        EXPECT_EQ(command->menu, -1) << "in no menu";
    }
    EXPECT_EQ(FindMainDialogCommand(1), nullptr);
}
