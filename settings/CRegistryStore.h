#pragma once

#include "settings/CProfileStore.h"
#include "settings/IniBatch.h"

#include <QStringList>

// The per-user settings of a program: one ini file "<application>.ini" in the folder
// "<company>" of the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), one
// ini section per key path ("config", "settings\1", "ZelEditor\config"). Outside a batch
// every operation reads the file anew, so the study program and the editor see each
// other's values; a batch reads it once and writes only what it changed.
//
// Values read back exactly as written: a text of 1024 units or more reads as absent, as
// does an integer that is not a decimal 32-bit number.
class CRegistryStore : public CProfileStore
{
public:
    // Creates the folder when it does not exist; throws the text "root-key not exist" when
    // it can neither be found nor created.
    CRegistryStore(const QString &company, const QString &application);

    const QString &FilePath() const { return file_.FilePath(); }

    int ReadInt(const QString &section, const QString &key, int defaultValue) const override;
    bool WriteInt(const QString &section, const QString &key, int value) override;
    QString GetString(const QString &section, const QString &key, const QString &defaultValue) const override;
    bool ReadString(const QString &section, const QString &key, const QString &defaultValue,
                    QString &out) const override;
    bool WriteString(const QString &section, const QString &key, const QString &value) override;

    // The names of the sections directly below parent: "ZelEditor\PatternSelector\品詞"
    // gives "品詞" for the parent "ZelEditor\PatternSelector". In file order, each once.
    QStringList ListSubSections(const QString &parent) const;
    // Removes the section parent\name with its values.
    bool DeleteSubSection(const QString &parent, const QString &name);

protected:
    void BeginBatch() override { file_.Begin(); }
    bool EndBatch() override { return file_.End(); }

private:
    std::optional<QString> StoredText(const QString &section, const QString &key) const;

    IniBatch file_;
};
