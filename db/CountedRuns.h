#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The runs whose points the point statistics file holds, by their tokens, kept in a file
// beside it ("<file>.runs"), so that a run landed again after a crash adds its points once.
// The points file and this list cannot be replaced together, so the list is written first
// and names the points file it goes with by a hash of its bytes; the runs it lists as new
// are counted only when the points file is that one. A crash between the two saves leaves
// the old points file and a list whose new runs it does not hold.
//
// The list keeps the last kKept runs: a run waits in the pending folder only until the
// next start of the program, long before that many runs follow it.
class CountedRuns
{
public:
    static constexpr int kKept = 2000;
    // Far more than kKept lines: a file larger than that is none of ours.
    static constexpr qint64 kMaxFileBytes = qint64(kKept) * 2 * 80;

    static QString PathBeside(const QString &pointsPath);
    // The hash that names a points file's bytes.
    static QByteArray HashOf(const QByteArray &pointsBytes);

    // Reads the list beside the points file whose bytes have the hash given; an absent or
    // unreadable list, or anything but a regular file, counts no run.
    void Read(const QString &pointsPath, const QByteArray &pointsHash);
    // Writes the list for the points file about to be written with that hash; false
    // (nothing changed on disk) when it could not be written whole.
    bool Write(const QString &pointsPath, const QByteArray &pointsHash) const;
    // The points file named by the last Write is in place: its new runs are counted.
    void Confirm();

    bool Has(const QString &token) const;
    // The run's points were added to the statistics in memory.
    void Add(const QString &token);
    bool IsEmpty() const { return counted_.isEmpty() && added_.isEmpty(); }

private:
    // Runs in a points file in place, oldest first; runs added since.
    QStringList counted_;
    QStringList added_;
};
