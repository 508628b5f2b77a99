#pragma once

// The patience values stand in db/LockPatience.h; this name stays only until every file
// that includes it has moved there.
#include "db/LockPatience.h"
