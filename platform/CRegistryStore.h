#pragma once

#include "platform/CProfileStore.h"

// The per-user settings of a program: one ini file "<application>.ini" in the folder
// "<company>" of the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), one
// ini section per key path ("config", "settings\1", "ZelEditor\config"). Every operation
// reads the file anew, so the study program and the editor see each other's values.
//
// Values read back exactly as written: a text of 1024 units or more reads as absent, as
// does an integer that is not a decimal 32-bit number.
class CRegistryStore : public CProfileStore
{
public:
    // Creates the folder when it does not exist; throws the text "root-key not exist" when
    // it can neither be found nor created.
    CRegistryStore(const QString &company, const QString &application);

    const QString &FilePath() const { return filePath_; }

    int ReadInt(const QString &section, const QString &key, int defaultValue) const override;
    bool WriteInt(const QString &section, const QString &key, int value) override;
    QString GetString(const QString &section, const QString &key, const QString &defaultValue) const override;
    bool ReadString(const QString &section, const QString &key, const QString &defaultValue,
                    QString &out) const override;
    bool WriteString(const QString &section, const QString &key, const QString &value) override;

private:
    QString filePath_;
};
