#pragma once

#include "db/zdb3/UserProperty.h"

#include <QString>
#include <QStringList>

class CSettingsChooser;
class CSystemSettings;
class CUserOptions;
class LearnerStorePort;
class UserOptionFiles;

// A learner's properties: the study mode the program switches to when the learner becomes
// current (-1: none), and the option file, which may be another learner's so that the two
// share their options. Only for the current learner does a change of file exchange the
// options in force: for another learner it only changes what the profile names.
class LearnerProperties
{
public:
    static const QString kReadFailedMessage;
    static const QString kLoadFailedMessage;
    static const QString kStoreFailedMessage;

    // The learner of that name; currentUid is the learner the program studies with now.
    LearnerProperties(LearnerStorePort &store, const CSystemSettings &system, CUserOptions &options, QString name,
                      int currentUid);

    // Reads the learner's uid and profile in one snapshot of the database and lists the
    // option files. False, the learner told, when they could not be read or the database
    // holds no learner of that name: there is nothing to show then.
    bool Load();

    const QString &Name() const { return name_; }
    // The profile's study mode; -1 for none.
    int Mode() const { return profile_.mid; }
    // The names of the option files in the options folder, sorted.
    const QStringList &OptionFileNames() const { return fileNames_; }
    // The file the profile names among OptionFileNames(); else the first, -1 without files.
    int OptionFileIndex() const;

    // Stores the mode and the file in the profile; an empty file name keeps the file. For
    // the current learner a new file is exchanged first: the options in force go into the
    // learner's old file and the new file's options come into force (a missing file is made
    // from the options in force). False, the learner told why, when that file could not be
    // read or the profile was not stored: nothing is stored then and the options in force
    // are the ones before.
    bool Apply(int mode, const QString &fileName, CSettingsChooser &chooser);

private:
    bool ExchangeOptions(const QString &fileName, CSettingsChooser &chooser);
    UserOptionFiles OptionFiles() const;

    LearnerStorePort &store_;
    const CSystemSettings &system_;
    CUserOptions &options_;
    int currentUid_;
    QString name_;
    zdb3::UserProperty profile_{-1};
    QStringList fileNames_;
};
