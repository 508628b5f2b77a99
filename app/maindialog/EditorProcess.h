#pragma once

#include <QProcess>
#include <QString>

// The question-set editor started by the study program, which waits for it: the caller's
// window stays alive (it repaints, but takes no input) while a local event loop runs until
// the editor has ended.
class EditorProcess
{
public:
    // The editor beside this program, started with "/RUN_BY_ZEL" in the program's folder.
    explicit EditorProcess(const QString &programFolder);

    // False when the editor could not be started; nothing else happened then.
    bool Start();
    void WaitForEnd();

private:
    QString folder_;
    QProcess process_;
};
