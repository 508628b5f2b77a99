#pragma once

#include <QMap>
#include <QString>

class CSkinDesignInfo;

// One learner's values for one skin, kept in the skin user file (the system setting
// "skin-userfile-path"): the section is the learner's name and every key begins with the
// skin's file name, so learners and skins never share a value.
//
// | key                       | value                                     |
// | <skin file>_<variable>    | the learner's font definition or colour  |
// | <skin file>_bgclr         | background colour rrggbb                  |
// | <skin file>_bgimage       | background picture file                   |
// | <skin file>_dlg_width     | study dialog width                        |
// | <skin file>_dlg_height    | study dialog height                       |
class CSkinUserVars
{
public:
    QMap<QString, QString> fontValues;
    QMap<QString, QString> colorValues;
    // Empty when the learner chose none.
    QString backgroundImage;
    QString backgroundColor;
    // -1 when none is stored.
    int dialogWidth = -1;
    int dialogHeight = -1;

    // Reads the learner's values of the font and colour variables the design declares
    // (picture-file variables are not kept) and the background and size. Missing keys
    // leave the defaults.
    void Load(const QString &file, const QString &section, const QString &skinFileName,
              const CSkinDesignInfo &design);
    // Writes every value, and takes the key of an empty one out of the file; false when
    // the file, the section (a learner's name that an ini file cannot hold) or a key could
    // not be written.
    bool Save(const QString &file, const QString &section, const QString &skinFileName) const;

    static QString Key(const QString &skinFileName, const QString &name);
};
