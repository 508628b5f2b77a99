#pragma once

#include "app/options/COptionPage.h"

// The file page: the data files and folders of the system settings, each with its
// chooser, and the backup switch.
class COptionpageFile : public COptionPage
{
    Q_OBJECT

public:
    static const QString kDatabaseCaution;

    COptionpageFile(OptionDialogServices &services, QWidget *parent);

private:
    struct PathRow
    {
        int edit;
        const char *label;
        int button;
        const char *pattern; // empty: a folder
        const char *title;
        const char *filter;
    };

    void Browse(const PathRow &row);
};
