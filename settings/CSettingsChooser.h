#pragma once

#include <QString>

// What a file chooser of the settings checks asks for. The list of file types is this
// one entry followed by all files.
struct FileQuestion
{
    QString title;
    QString filterName;    // "ZEL SkinFile (*.lua)"
    QString filterPattern; // "*.lua"
    QString defaultExtension;
    QString startFile;
};

// Where loading the settings needs the learner: a message, a folder or an existing file.
// The window code implements it with real dialogs; tests answer with a script.
class CSettingsChooser
{
public:
    virtual ~CSettingsChooser() = default;

    // A message box without owner and with an OK button; an empty caption means the
    // program's own.
    virtual void ShowMessage(const QString &text, const QString &caption) = 0;
    // False when cancelled; otherwise chosen is the folder's path.
    virtual bool ChooseFolder(const QString &startFolder, QString &chosen) = 0;
    // False when cancelled or when the chosen file does not exist; otherwise chosen is
    // the file's full path.
    virtual bool ChooseExistingFile(const FileQuestion &question, QString &chosen) = 0;
};
