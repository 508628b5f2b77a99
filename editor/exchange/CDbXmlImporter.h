#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/zdb3/ElementNameSet.h"
#include "db/zdb3/QuestionRow.h"
#include "db/zdb3/SectionRowWriter.h"
#include "editor/elements/ElementProperties.h"
#include "editor/exchange/ExchangeProgress.h"
#include "editor/exchange/XmlHandlerBase.h"

#include <QByteArray>
#include <QString>
#include <unordered_map>
#include <vector>

// Reads an exchange file (CDbXmlWriter) into folder parentFid: every folder and set of the
// file is made anew below it, each question as a new row. A file whose elements would stand
// deeper than zdb3::kMaxFolderDepth below the root, or whose value would be stored longer
// than zdb3::kMaxValueBytes, is refused. Anything that goes wrong (the file, its syntax, its
// structure, the database, a cancel) ends the import with an error text that says why, and
// the transaction it ran in is rolled back.
//
// Two stacks follow the document: the states of the open tags, and the ids of the folders
// and sets made so far, the target folder at the bottom.
class CDbXmlImporter : public XmlHandlerBase
{
public:
    CDbXmlImporter(sqliteplus::StatementPtr handle, int parentFid);

    // Called after each block of the file read; false cancels the import.
    void SetProgress(ExchangeProgress progress) { progress_ = std::move(progress); }

    // In a transaction of its own, which nothing else waits for: false rolls it back.
    bool ImportFile(const QString &path);
    // Inside the caller's transaction, which the caller rolls back on false. An importer
    // reads one file once: a transaction tried again needs a new one.
    bool ImportInTransaction(const QString &path);

    // The folders and sets made, in the order made (the top element first).
    const std::vector<int> &CreatedIds() const { return createdIds_; }
    const QString &ErrorText() const { return error_; }
    bool WasCancelled() const { return cancelled_; }

protected:
    void OnStartElement(const char *name, const char **attributes) override;
    void OnEndElement(const char *name) override;
    void OnCharacterData(const char *text, int length) override;

private:
    struct ProblemFields
    {
        int givenQid = 0; // 0: not given
        // Read straight into the row that is written, its qid set when it is stored.
        zdb3::QuestionRow row;
    };
    // A folder or set being read: whether its element-info has made it yet.
    struct Container
    {
        bool made = false;
    };

    bool ParseWithWriters(const QString &path);
    bool ParseFile(const QString &path);
    void StoreValue(int state, QString text);
    void EndContainer();
    void EndElementInfo(int parentState);
    void EndProblem();
    // The qid a question of the file gets; -1 when the ids have run out.
    int QuestionIdFor(int givenQid);
    // The names of the elements in folder fid, read at the first call and kept up to date
    // by the import; null when they cannot be read.
    zdb3::ElementNameSet *NamesIn(int fid);
    // Ends the parse with the reason, the current line appended.
    void Refuse(const QString &reason);

    sqliteplus::StatementPtr handle_;
    ExchangeProgress progress_;
    std::vector<int> states_;
    std::vector<int> parents_;
    // The level of the folder the file goes into.
    int targetLevel_ = -1;
    std::vector<Container> containers_;
    QByteArray text_;
    ElementProperties info_;
    ProblemFields problem_;
    // The writers of the question rows and of their places in the sets, while a file is read.
    zdb3::QuestionRowWriter *questionWriter_ = nullptr;
    zdb3::SectionRowWriter *sectionWriter_ = nullptr;
    qint64 nextQid_ = -1;
    std::unordered_map<int, zdb3::ElementNameSet> namesIn_;
    std::vector<int> createdIds_;
    QString error_;
    // Bytes handed to the parser since it last reported a tag or text.
    qint64 bytesSinceEvent_ = 0;
    bool cancelled_ = false;
};
