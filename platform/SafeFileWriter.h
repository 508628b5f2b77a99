#pragma once

#include <QByteArray>
#include <QString>

// Writes a file whole or not at all. The bytes go to a temporary file beside the target,
// each write straight to the file and checked (a buffered write that fails is only found
// when the buffer is flushed, too late on a full disk), the file is synced and closed with
// its result checked, and only then renamed over the target. Any failure leaves the old
// file as it was, byte for byte, removes the temporary file and makes Commit give false.
// Every file the programs write goes through here.
//
// Only a regular file is ever replaced: a link is written through to the regular file it
// leads to, and anything else at the path or at the end of its link (a FIFO, a device, a
// socket, a folder, a link that leads nowhere) makes the write fail, untouched.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString &path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    // False once anything has failed; nothing more is written then.
    bool Write(const char *data, qint64 size);
    bool Write(const QByteArray &bytes) { return Write(bytes.constData(), bytes.size()); }
    // Puts the complete file in place of the old one; false, the old file kept, when any
    // step of the writing failed.
    bool Commit();

    // What failed, with the system's reason, for traces.
    QString ErrorString() const { return error_; }

    // The names of the temporary files it makes beside a file named fileName, as a
    // wildcard pattern: what a killed program left behind is found by it.
    static QString TemporaryNamePattern(const QString &fileName);

    static bool WriteFile(const QString &path, const QByteArray &bytes);
    // The whole of source as target, written the same way; false when source cannot be
    // read.
    static bool CopyFile(const QString &source, const QString &target);

private:
    bool Fail(const char *step);
    bool Refuse();
    void Discard();

    QByteArray target_;
    QByteArray temporary_;
    int fd_ = -1;
    bool failed_ = false;
    QString error_;
};
