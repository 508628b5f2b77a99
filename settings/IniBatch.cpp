/*
 * Reads and writes an ini file through IniFile, either at once or inside nested batches counted by
 * depth_. The outermost Begin keeps a snapshot document; each SetValue and RemoveSection is
 * recorded in pending_ and applied to the snapshot so later reads inside the batch see it. The
 * outermost End drops the snapshot, and WritePending replays the recorded changes in order onto a
 * fresh read of the file, under a FileLock, and saves it once.
 */
#include "settings/IniBatch.h"

#include "platform/FileLock.h"
#include "platform/IniFile.h"

void IniBatch::Begin()
{
    if (depth_++ == 0)
        document_ = IniFile(filePath_).Document();
}

bool IniBatch::End()
{
    // An End without a matching Begin returns true and leaves depth_ at zero.
    if (depth_ == 0 || --depth_ > 0)
        return true;
    document_.reset();
    return WritePending();
}

std::optional<QString> IniBatch::Value(const QString &section, const QString &key) const
{
    if (document_)
        return document_->Value(section, key);
    return IniFile(filePath_).Document().Value(section, key);
}

bool IniBatch::SetValue(const QString &section, const QString &key, const QString &value)
{
    pending_.push_back({false, section, key, value});
    if (document_) {
        document_->SetValue(section, key, value);
        return true;
    }
    return WritePending();
}

std::vector<QString> IniBatch::SectionNames() const
{
    if (document_)
        return document_->SectionNames();
    return IniFile(filePath_).Document().SectionNames();
}

bool IniBatch::RemoveSection(const QString &section)
{
    pending_.push_back({true, section, QString(), QString()});
    if (document_) {
        document_->RemoveSection(section);
        return true;
    }
    return WritePending();
}

bool IniBatch::WritePending()
{
    if (pending_.empty())
        return true;
    const FileLock lock(filePath_);
    IniFile file(filePath_);
    // Order matters: a removal followed by a set in the same section leaves only that new key.
    for (const PendingValue &p : pending_) {
        if (p.removesSection)
            file.Document().RemoveSection(p.section);
        else
            file.Document().SetValue(p.section, p.key, p.value);
    }
    pending_.clear();
    return file.Save();
}
