/*
 * Keeps the tokens of counted runs in a text file beside the points file. The file holds a format
 * line, then a "file " line with the hex SHA-256 of the points file it goes with, then one "run "
 * line per counted token and one "new " line per token added since. Read rebuilds counted_ and
 * folds the new tokens in only when that hash matches the points file now on disk. Write saves
 * both lists before the points file is replaced, and Confirm moves added_ into counted_ once it
 * is.
 */
#include "db/CountedRuns.h"

#include "platform/SafeFileWriter.h"
#include "platform/SmallLocalFile.h"
#include "platform/Trace.h"

#include <QCryptographicHash>

namespace {

const QByteArray kFirstLine = "zel7 counted runs 1";
const QByteArray kFileKey = "file ";
const QByteArray kCountedKey = "run ";
const QByteArray kAddedKey = "new ";

// A token is written by the program itself; anything else on a line is no token.
bool IsToken(const QByteArray &text)
{
    // A token is 1 to 64 characters, so an empty or overlong line from a damaged file adds nothing
    // to the list.
    if (text.isEmpty() || text.size() > 64)
        return false;
    for (char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'
                             || c == '{' || c == '}';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace

QString CountedRuns::PathBeside(const QString &pointsPath)
{
    return pointsPath + QStringLiteral(".runs");
}

QByteArray CountedRuns::HashOf(const QByteArray &pointsBytes)
{
    return QCryptographicHash::hash(pointsBytes, QCryptographicHash::Sha256).toHex();
}

void CountedRuns::Read(const QString &pointsPath, const QByteArray &pointsHash)
{
    counted_.clear();
    added_.clear();
    const QString path = PathBeside(pointsPath);
    const SmallLocalFile::Contents contents = SmallLocalFile::Read(path, kMaxFileBytes, SmallLocalFile::Links::Follow);
    if (contents.status == SmallLocalFile::Status::Missing)
        return;
    const QList<QByteArray> lines = contents.bytes.split('\n');
    // A read failure other than a missing file, or a first line that is not the format line, is
    // traced and leaves both lists empty.
    if (!contents.IsRead() || lines.value(0) != kFirstLine) {
        TraceErrorPrintf("CountedRuns : %s is no list of counted runs\n", qPrintable(path));
        return;
    }
    QByteArray fileHash;
    QStringList added;
    for (const QByteArray &line : lines) {
        if (line.startsWith(kFileKey))
            fileHash = line.mid(kFileKey.size());
        else if (line.startsWith(kCountedKey) && IsToken(line.mid(kCountedKey.size())))
            counted_ << QString::fromLatin1(line.mid(kCountedKey.size()));
        else if (line.startsWith(kAddedKey) && IsToken(line.mid(kAddedKey.size())))
            added << QString::fromLatin1(line.mid(kAddedKey.size()));
    }
    // The points file that went with the new runs never replaced the old one.
    if (fileHash == pointsHash)
        counted_ << added;
}

bool CountedRuns::Write(const QString &pointsPath, const QByteArray &pointsHash) const
{
    QByteArray text = kFirstLine + '\n' + kFileKey + pointsHash + '\n';
    QStringList all = counted_ + added_;
    // Only the last kKept tokens of counted_ followed by added_ are written; added tokens are
    // never dropped here. Example: 1990 counted and 20 added gives dropped 10, so counted tokens
    // from index 10 on are written.
    const qsizetype dropped = std::max<qsizetype>(0, all.size() - kKept);
    for (qsizetype i = dropped; i < counted_.size(); ++i)
        text += kCountedKey + counted_[i].toLatin1() + '\n';
    for (const QString &token : added_)
        text += kAddedKey + token.toLatin1() + '\n';
    return SafeFileWriter::WriteFile(PathBeside(pointsPath), text);
}

void CountedRuns::Confirm()
{
    counted_ << added_;
    added_.clear();
    // The oldest tokens are trimmed so that at most kKept stay, newest last.
    if (counted_.size() > kKept)
        counted_.erase(counted_.begin(), counted_.begin() + (counted_.size() - kKept));
}

bool CountedRuns::Has(const QString &token) const
{
    return counted_.contains(token) || added_.contains(token);
}

void CountedRuns::Add(const QString &token)
{
    // A malformed or already known token is ignored, so no token is listed twice.
    if (!IsToken(token.toLatin1()) || Has(token))
        return;
    added_ << token;
}
