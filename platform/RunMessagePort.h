#pragma once

#include <QString>

// Where the run starter and the run writer tell the learner why something could not be
// done: the application's error box.
class RunMessageSink
{
public:
    virtual ~RunMessageSink() = default;
    virtual void ShowError(const QString &text) = 0;
};
