#pragma once

#include <QString>

// Where the skin code's message boxes go (script errors, Alert, files that cannot be
// opened). The windows show them; tests record them.
class SkinMessageSink
{
public:
    virtual ~SkinMessageSink() = default;
    virtual void ShowMessage(const QString &caption, const QString &text) = 0;
};
