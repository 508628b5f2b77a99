#pragma once

#include "study/skin/CSkinDesignInfo.h"
#include "study/skin/CSkinUserVars.h"

#include <QList>
#include <QString>

class SkinMessageSink;

// What the skin page shows and edits: the skins beside the current one, the selected
// skin's declared design and the learner's overrides of it, kept in the skin user file.
class SkinPageModel
{
public:
    enum Kind { FontVar = 0, ColorVar = 1, BackImage = 2, BackColor = 3 };
    struct Skin
    {
        QString path;
        QString designName;
    };
    struct Variable
    {
        Kind kind;
        QString name;
    };
    struct Shown
    {
        QString value;
        bool overridden = false;
    };

    // The skins of the folder of currentSkinPath ("*.lua" in any case of letters) whose
    // design has a name, in name order.
    static QList<Skin> ListSkins(const QString &currentSkinPath, SkinMessageSink &messages);

    // "%d, %d, %d, %d, %d, %s" and "%02X%02X%02X".
    static QString FontText(int size, bool bold, bool italic, bool underline, bool strikeOut, const QString &face);
    static QString ColorText(int red, int green, int blue);

    // Reads the skin's design and the learner's overrides of it (section: the learner).
    void Select(const QString &skinPath, const QString &userFile, const QString &learner, SkinMessageSink &messages);
    const CSkinDesignInfo &Design() const { return design_; }
    bool HasSkin() const { return !skinPath_.isEmpty(); }

    // "背景色", "背景画像", then the font variables and the colour variables.
    QList<Variable> Variables() const;
    // The learner's value when there is one (an override switched off has none), else
    // the skin's own.
    Shown ValueOf(const Variable &variable) const;
    // Sets or, with on false, drops the learner's value; marks the overrides modified.
    void SetOverride(const Variable &variable, bool on, const QString &value);

    bool Modified() const { return modified_; }
    // Writes the overrides when they were modified; false when the file could not be
    // written. A dropped value is written empty, which every reader takes as none.
    bool SaveIfModified();

private:
    QString skinPath_;
    QString userFile_;
    QString learner_;
    CSkinDesignInfo design_;
    CSkinUserVars user_;
    bool modified_ = false;
};
