#pragma once

#include "settings/CSettingsChooser.h"

#include <QStringList>
#include <optional>
#include <vector>

// Answers the settings questions from a script and records what was asked. Every folder
// or file question takes the next answer; no answer left means cancel.
class ScriptedChooser : public CSettingsChooser
{
public:
    void ShowMessage(const QString &text, const QString &caption) override
    {
        messages.append(text);
        captions.append(caption);
    }

    bool ChooseFolder(const QString &startFolder, QString &chosen) override
    {
        folderStarts.append(startFolder);
        return Answer(chosen);
    }

    bool ChooseExistingFile(const FileQuestion &question, QString &chosen) override
    {
        fileQuestions.push_back(question);
        return Answer(chosen);
    }

    bool AskedNothing() const { return messages.isEmpty() && folderStarts.isEmpty() && fileQuestions.empty(); }

    QStringList answers;
    QStringList messages;
    QStringList captions;
    QStringList folderStarts;
    std::vector<FileQuestion> fileQuestions;

private:
    bool Answer(QString &chosen)
    {
        if (answers.isEmpty())
            return false;
        chosen = answers.takeFirst();
        return true;
    }
};
