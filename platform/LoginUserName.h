#pragma once

#include <QString>

// The name the person at the computer logged in with; empty when the system knows none.
QString LoginUserName();
