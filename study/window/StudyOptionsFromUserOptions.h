#pragma once

#include "study/StudyEngineOptions.h"

class CUserOptions;

// The learner's options as a study run reads them, taken once when the run starts: a
// change made during the run (the options dialog) counts from the next run on.
StudyEngineOptions StudyOptionsFromUserOptions(const CUserOptions &options);
