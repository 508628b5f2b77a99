// Builds the installed template database: the base tables at their first version and the
// sample folder and question set that the first run of the study program selects.
//
//   zel_template_generator <output file> <sample words file>
//
// The file is written under a temporary name and renamed at the end, so a failed build
// never leaves half a template behind.

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/Schema.h"

#include <QFile>
#include <QStringList>
#include <cstdio>
#include <vector>

namespace {

const QString kSampleFolderName = QStringLiteral("中学生向け問題");
const QString kSampleSectionName = QStringLiteral("中学校 学校・教室などの単語");

// One line of the words file: question text, answers, hint, description; several items of
// one field are separated by "|".
struct SampleWord
{
    std::vector<QString> question, answer, hint, description;
};

std::vector<QString> Items(const QStringList &fields, int index)
{
    std::vector<QString> items;
    if (index < fields.size() && !fields[index].isEmpty()) {
        for (const QString &item : fields[index].split(QLatin1Char('|')))
            items.push_back(item.trimmed());
    }
    return items;
}

// The words of the file; throws a QString naming the file and line of a bad line.
std::vector<SampleWord> ReadSampleWords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QStringLiteral("%1: cannot be read").arg(path);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    std::vector<SampleWord> words;
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = lines[n].split(QLatin1Char('\t'));
        SampleWord word{Items(fields, 0), Items(fields, 1), Items(fields, 2), Items(fields, 3)};
        if (fields.size() > 4 || word.question.empty() || word.answer.empty())
            throw QStringLiteral("%1:%2: a question text and an answer are needed, at most four fields")
                .arg(path)
                .arg(n + 1);
        words.push_back(std::move(word));
    }
    if (words.empty())
        throw QStringLiteral("%1: no words").arg(path);
    return words;
}

void AddSampleWord(const sqliteplus::StatementPtr &handle, zdb3::Section &section, const SampleWord &word)
{
    const int qid = zdb3::CreateEmptyQuestion(handle);
    if (qid < 0)
        throw QStringLiteral("a question cannot be added");
    zdb3::Question question = zdb3::LoadQuestion(handle, qid);
    question.SetQuestionList(word.question);
    question.SetAnswerList(word.answer);
    question.SetHintList(word.hint);
    question.SetDescriptionList(word.description);
    if (!question.Save() || !section.AddQuestion(qid))
        throw QStringLiteral("question %1 cannot be written").arg(qid);
}

void WriteTemplate(const QString &path, const std::vector<SampleWord> &words)
{
    sqliteplus::Connection connection;
    connection.Open(path, sqliteplus::Connection::kOpenCreate);
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
    if (!BeginTransaction(handle))
        throw QStringLiteral("the transaction cannot be started");
    if (!zdb3::CreateBaseTables(handle))
        throw QStringLiteral("the tables cannot be created");
    const int folderId = zdb3::LoadFolder(handle, zdb3::kRootFolderId).CreateFolder(kSampleFolderName);
    zdb3::Section section = zdb3::LoadFolder(handle, folderId).CreateSection(kSampleSectionName);
    for (const SampleWord &word : words)
        AddSampleWord(handle, section, word);
    if (!CommitTransaction(handle))
        throw QStringLiteral("the transaction cannot be committed");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output file> <sample words file>\n", argv[0]);
        return 2;
    }
    const QString output = QFile::decodeName(argv[1]);
    const QString temporary = output + QStringLiteral(".tmp");
    QFile::remove(temporary);
    try {
        WriteTemplate(temporary, ReadSampleWords(QFile::decodeName(argv[2])));
        if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(output).constData()) != 0)
            throw QStringLiteral("%1 cannot be renamed to %2").arg(temporary, output);
        return 0;
    } catch (const QString &message) {
        std::fprintf(stderr, "zel_template_generator: %s\n", qPrintable(message));
    } catch (const sqliteplus::SqliteException &e) {
        std::fprintf(stderr, "zel_template_generator: %s : %s\n", e.what(), qPrintable(e.Message()));
    }
    QFile::remove(temporary);
    return 1;
}
