#pragma once

#include "editor/document/CZelEditorDoc.h"
#include "editor/document/EditorDocPort.h"
#include "tests/support/ModelDatabase.h"

#include <functional>
#include <sqlite3.h>

// What a document showed and asked, with the answer the next save question gets.
class RecordingPort : public EditorDocPort
{
public:
    void ShowMessage(const QString &text, const QString &caption) override { messages.append(caption + u'|' + text); }
    QString StatusText() const override { return status; }
    void SetStatusText(const QString &text) override
    {
        status = text;
        statusHistory.append(text);
    }
    void AddToRecentList(int sid) override { recent.append(sid); }
    SaveAnswer AskSave(const QString &text) override
    {
        questions.append(text);
        return answer;
    }
    bool KeepLoading(const QString &text, qint64, qint64) override
    {
        loadReports.append(text);
        return !cancelWhen || !cancelWhen(text);
    }
    bool KeepSaving(const QString &text, qint64 done, qint64 total) override
    {
        saveReports.append(QStringLiteral("%1 %2/%3").arg(text).arg(done).arg(total));
        return !cancelWhen || !cancelWhen(text);
    }
    void SaveEnded() override { ++savesEnded; }

    QStringList messages;
    QStringList questions;
    QString status = QStringLiteral("Ready");
    QStringList statusHistory;
    QList<int> recent;
    SaveAnswer answer = SaveAnswer::Yes;
    // The text of every report of a load.
    QStringList loadReports;
    // Every report of a save: its text, then done/total.
    QStringList saveReports;
    int savesEnded = 0;
    // The maker presses cancel at the first report of a load or save whose text this accepts.
    std::function<bool(const QString &text)> cancelWhen;
};

// Set 5 "S" in folder "F" with two stored questions (1000000 "a", 1000001 "b"); every
// statement the connection runs is recorded.
class EditorDocFixture : public ModelDatabase
{
protected:
    void SetUp() override
    {
        ModelDatabase::SetUp();
        AddElement(4, 0, QStringLiteral("F"), 0);
        AddElement(5, 1, QStringLiteral("S"), 4);
        AddQuestion(Question(1000000, QStringLiteral("a")), 5);
        AddQuestion(Question(1000001, QStringLiteral("b")), 5);
        sqlite3_trace_v2(connection.Handle(), SQLITE_TRACE_STMT, &EditorDocFixture::Record, &statements);
    }

    // A question "q" with that answer.
    static zdb3::QuestionRow Question(int qid, const QString &answer)
    {
        return modelrows::Question(qid, QStringLiteral("q"), answer);
    }

    static int Record(unsigned, void *context, void *, void *sql)
    {
        static_cast<QStringList *>(context)->append(QString::fromUtf8(static_cast<const char *>(sql)));
        return 0;
    }

    // The statements' first words, for comparing orders.
    QStringList Verbs() const
    {
        QStringList verbs;
        for (const QString &sql : statements) {
            const QStringList words = sql.split(u' ');
            verbs.append(words.value(0) + (words.value(0) == QLatin1String("INSERT") || words.value(0) == QLatin1String("DELETE") ||
                                                   words.value(0) == QLatin1String("UPDATE")
                                               ? u' ' + words.value(words.value(0) == QLatin1String("UPDATE") ? 1 : 2)
                                               : QString()));
        }
        return verbs;
    }

    std::unique_ptr<CZelEditorDoc> Open(const QString &path)
    {
        auto doc = std::make_unique<CZelEditorDoc>(connection, port);
        doc->OnOpenDocument(path);
        doc->SetPathName(path, true);
        return doc;
    }

    RecordingPort port;
    QStringList statements;
};
