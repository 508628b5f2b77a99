#pragma once

#include "db/sqliteplus/Statement.h"
#include "tools/QuestionListing.h"

#include <QString>
#include <QStringList>
#include <vector>

// What the export dialog does with a question set, without the window: the output path,
// the three file formats and the messages that report the outcome.
class QuestionExport
{
public:
    // The format radios of the dialog, in their order.
    enum class Format { Text, Comma, Tab };

    struct Outcome
    {
        bool ok = false;
        // The message for the learner: "%s に出力しました" (with a note when characters were
        // lost), or the failure text.
        QString message;
        // Stopped by its progress before the file was put in place: nothing was written.
        bool cancelled = false;
    };

    // "txt", "csv" or "xls".
    static QString Extension(Format format);

    // The path for format: an empty path becomes defaultFolder, the set name made safe for
    // a file name, a dot and the extension (traced as "path : %s\n"); otherwise only the
    // file name's suffix is replaced, or the extension appended when the name has none.
    static QString DeriveOutputPath(const QString &path, Format format, const QString &setName,
                                    const QString &defaultFolder);

    // What the learner is told when nothing could be written in format.
    static QString FailedMessage(Format format);

    // The format a chosen file name asks for, by its last three characters ("csv" or "xls",
    // in any case); the text listing for anything else.
    static Format FormatOfPath(const QString &path);

    // The folder files go to by default: the desktop folder, or the documents folder when
    // there is no desktop folder. Ends without "/".
    static QString DefaultFolder();

    // Writes the questions qids of set sid to path in format. progress (given) hears how far
    // the text listing has come; its false cancels the export before the file is put in place.
    // The other formats are written in one step, which a cancel does not stop once begun.
    static Outcome Export(const sqliteplus::StatementPtr &handle, Format format, int sid,
                          const std::vector<int> &qids, const QString &path,
                          const QuestionListing::Progress &progress = {});
};
