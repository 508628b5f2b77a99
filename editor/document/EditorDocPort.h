#pragma once

#include <QString>
#include <QtGlobal>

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
    // Called as a set's open starts and then now and then while its worker reads the rows,
    // the UI thread serving its other events meanwhile, after the status text was set to
    // text: done load steps of about total (0: not known yet, or waiting for another
    // program). False stops the open (the maker cancelled it); a program that shows no
    // progress window never stops one.
    virtual bool KeepLoading(const QString &text, qint64 done, qint64 total)
    {
        Q_UNUSED(text);
        Q_UNUSED(done);
        Q_UNUSED(total);
        return true;
    }
    // The open's read has ended, however it ended: before the document says why it failed.
    virtual void LoadEnded() {}
    // Called as a save starts and then now and then while its worker writes, the UI thread
    // serving its other events meanwhile: text says what the save is doing, done of total
    // places of the set (total 0 while it waits for another program). False cancels the
    // save; a program that shows no progress never cancels one.
    virtual bool KeepSaving(const QString &text, qint64 done, qint64 total)
    {
        Q_UNUSED(text);
        Q_UNUSED(done);
        Q_UNUSED(total);
        return true;
    }
    // The save has ended, however it ended.
    virtual void SaveEnded() {}
};
