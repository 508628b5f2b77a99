#pragma once

#include "print/PrintSet.h"

#include <QString>
#include <optional>

class QWidget;

// How a printing window gets its set: read on a connection of its own while the window
// goes on painting, waiting behind the note (中止 gives up) while another program holds the
// database, up to the patience in all. A set that was not read opens no window: the learner
// is told why, the database in use or the read failed, never shown an empty set.
class PrintSetReader
{
public:
    static std::optional<PrintSet> Read(const QString &databasePath, int sid, QWidget *owner, int patienceMsec);
};
