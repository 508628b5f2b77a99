#pragma once

#include <QString>

// What a document asks of the program around it: messages, the status bar, the recent
// list and the save question. Tests hand in their own; the windows hand in the frame.
class EditorDocPort
{
public:
    enum class SaveAnswer { Yes, No, Cancel };

    virtual ~EditorDocPort() = default;

    virtual void ShowMessage(const QString &text, const QString &caption) = 0;
    virtual QString StatusText() const = 0;
    virtual void SetStatusText(const QString &text) = 0;
    virtual void AddToRecentList(int sid) = 0;
    virtual SaveAnswer AskSave(const QString &text) = 0;
};
