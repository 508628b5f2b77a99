#pragma once

#include "platform/IniDocument.h"

#include <QString>
#include <optional>
#include <vector>

// One settings file read once and written once for a whole load or save of a settings
// group. Outside a batch every read opens the file and every write rewrites it, so two
// programs sharing the file see each other's values. Inside one, reads come from the
// document read when the batch began, and writes are kept until it ends: then the file is
// read afresh, the changed values are set in it and it is saved once. Values another
// program wrote in the meantime therefore stay, and untouched lines keep their bytes. That
// read and write hold a lock on the file (FileLock), so two programs writing at once each
// keep the other's values.
class IniBatch
{
public:
    explicit IniBatch(QString filePath) : filePath_(std::move(filePath)) {}

    const QString &FilePath() const { return filePath_; }

    // Batches nest; only the outermost one reads and writes.
    void Begin();
    // False when the outermost batch's write failed; the file is then as it was.
    bool End();

    std::optional<QString> Value(const QString &section, const QString &key) const;
    // False when written at once and the write failed.
    bool SetValue(const QString &section, const QString &key, const QString &value);
    // The sections of the file (of the batch's document inside a batch).
    std::vector<QString> SectionNames() const;
    // Removes a whole section, now or when the batch ends; false when written at once and
    // the write failed.
    bool RemoveSection(const QString &section);

private:
    struct PendingValue
    {
        bool removesSection = false;
        QString section;
        QString key;
        QString value;
    };

    bool WritePending();

    QString filePath_;
    int depth_ = 0;
    std::optional<IniDocument> document_;
    std::vector<PendingValue> pending_;
};
