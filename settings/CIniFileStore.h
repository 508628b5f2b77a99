#pragma once

#include "settings/CProfileStore.h"
#include "settings/IniBatch.h"

// Values in one section of one ini file, read and written as the Windows profile
// functions do it, so option files and templates made on Windows read the same here. A
// (section, key) pair becomes the ini key section + "\" + key; an empty section gives the
// key alone, an empty key the section alone.
//
// Reads give at most 1023 units with one pair of enclosing quotes removed; ReadString is
// true whether or not the key was there. ReadInt takes the text "default" as absent and
// otherwise reads the leading decimal number ("350ms" is 350, "abc" is 0). Writes report
// whether the file was written.
class CIniFileStore : public CProfileStore
{
public:
    CIniFileStore(QString filePath, QString fileSection);

    static QString JoinKey(const QString &section, const QString &key);

    int ReadInt(const QString &section, const QString &key, int defaultValue) const override;
    bool WriteInt(const QString &section, const QString &key, int value) override;
    QString GetString(const QString &section, const QString &key, const QString &defaultValue) const override;
    bool ReadString(const QString &section, const QString &key, const QString &defaultValue,
                    QString &out) const override;
    bool WriteString(const QString &section, const QString &key, const QString &value) override;

protected:
    void BeginBatch() override { file_.Begin(); }
    bool EndBatch() override { return file_.End(); }

private:
    IniBatch file_;
    QString fileSection_;
};
