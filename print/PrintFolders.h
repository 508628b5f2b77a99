#pragma once

#include <QString>

// Where the printing windows keep their templates: the learner's folders of sheet and card
// templates, each holding "default.ini".
struct PrintFolders
{
    QString sheetTemplates;
    QString cardTemplates;
};
