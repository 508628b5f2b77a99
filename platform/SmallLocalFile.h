#pragma once

#include <QByteArray>
#include <QString>

// Reads a small file of the learner's or the desktop's that anyone may have replaced with
// something else: only a regular file of bounded size is read, and nothing is waited on. A
// FIFO would hold an open or a read until a writer came, a device would give bytes without
// end, a folder none: they are looked at, never read. The file is looked at before it is
// opened, opened without waiting, and looked at again through what was opened, in case it
// was replaced meanwhile; a file that grew past its size while read is not taken.
class SmallLocalFile
{
public:
    enum class Links
    {
        // A link to a regular file is read through: people link their files on purpose.
        Follow,
        // A link is not read: the entry is the program's own and a link is none of its files.
        Refuse,
    };

    enum class Status
    {
        Read,
        Missing,
        // A FIFO, a device, a socket, a folder, or a link where links are refused.
        NotRegularFile,
        TooLarge,
        Unreadable,
    };

    struct Contents
    {
        Status status = Status::Unreadable;
        QByteArray bytes;

        bool IsRead() const { return status == Status::Read; }
    };

    static Contents Read(const QString &path, qint64 maxBytes, Links links);
};
