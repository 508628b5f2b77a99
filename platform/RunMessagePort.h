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

// Where the learner hears what went well or is still on its way, with nothing failed: a
// run stored later than its window, the questions it added to the smart-learning list.
// The study program's information box, under its own caption.
class RunNoticeSink
{
public:
    virtual ~RunNoticeSink() = default;
    virtual void ShowInformation(const QString &text) = 0;
};
