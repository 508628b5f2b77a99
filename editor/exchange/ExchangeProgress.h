#pragma once

#include <QtGlobal>
#include <functional>

// How far a long import or export has come: done of total units (bytes or questions). The
// answer false asks the work to stop; it then ends as cancelled, leaving nothing half done.
using ExchangeProgress = std::function<bool(qint64 done, qint64 total)>;
