#include "editor/exchange/CDbXmlImporter.h"

#include "db/TransactionRunner.h"
#include "db/zdb3/ElementName.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionQueries.h"
#include "db/zdb3/RowLoading.h"
#include "editor/exchange/XmlText.h"
#include "platform/LeadingNumber.h"
#include "platform/Trace.h"

#include <QFile>
#include <cstring>

namespace {

// The states of the open tags.
enum State {
    kSkipped = -2, // an unknown tag, or one out of place, with all it holds
    kDocumentStart = -1,
    kZelDb = 0,
    kVersion = 1,
    kFolder = 2,
    kElementInfo = 3,
    kInfoName = 4,
    kInfoAuthor = 5,
    kInfoWriter = 6,
    kInfoDescription = 7,
    kInfoCtime = 8,
    kInfoUtime = 9,
    kSection = 10,
    kProblem = 11,
    kQid = 12,
    kQuestion = 13,
    kAnswer = 14,
    kHint = 15,
    kDescription = 16,
    kWavFileName = 17,
    kUrl = 18,
    kQvoiceFileName = 19,
    kPronounce = 20,
    kMode = 21,
    kCtime = 22,
    kUtime = 23,
};

struct Transition
{
    const char *tag;
    int top;
    int pushed;
};

const Transition kTransitions[] = {
    {"zel-db", kDocumentStart, kZelDb},
    {"version", kZelDb, kVersion},
    {"folder", kZelDb, kFolder},
    {"folder", kFolder, kFolder},
    {"section", kZelDb, kSection},
    {"section", kFolder, kSection},
    {"element-info", kFolder, kElementInfo},
    {"element-info", kSection, kElementInfo},
    {"name", kElementInfo, kInfoName},
    {"author", kElementInfo, kInfoAuthor},
    {"writer", kElementInfo, kInfoWriter},
    {"description", kElementInfo, kInfoDescription},
    {"ctime", kElementInfo, kInfoCtime},
    {"utime", kElementInfo, kInfoUtime},
    {"problem", kSection, kProblem},
    {"qid", kProblem, kQid},
    {"question", kProblem, kQuestion},
    {"answer", kProblem, kAnswer},
    {"hint", kProblem, kHint},
    {"description", kProblem, kDescription},
    {"wavfilename", kProblem, kWavFileName},
    {"url", kProblem, kUrl},
    {"qvoicefilename", kProblem, kQvoiceFileName},
    {"pronounce", kProblem, kPronounce},
    {"mode", kProblem, kMode},
    {"ctime", kProblem, kCtime},
    {"utime", kProblem, kUtime},
};

int PushedState(const char *tag, int top)
{
    for (const Transition &t : kTransitions) {
        if (t.top == top && std::strcmp(t.tag, tag) == 0)
            return t.pushed;
    }
    return kSkipped;
}

// Blocks handed to the parser: large enough to read a big file quickly, small enough that
// the progress moves.
constexpr qint64 kBlockSize = 64 * 1024;

// Ids a file may keep; the system gives the others itself.
bool IsKeptQid(int qid)
{
    return qid >= 1 && qid < zdb3::kFirstQuestionId;
}

} // namespace

CDbXmlImporter::CDbXmlImporter(sqliteplus::StatementPtr handle, int parentFid)
    : handle_(std::move(handle)), states_{kDocumentStart}, parents_{parentFid}
{
}

bool CDbXmlImporter::ImportFile(const QString &path)
{
    TransactionRunner runner(handle_);
    if (runner.RunOnce([&] { return ImportInTransaction(path); }) == TransactionOutcome::Committed)
        return true;
    createdIds_.clear();
    if (error_.isEmpty())
        error_ = QStringLiteral("データベースの書き込みに失敗しました。");
    return false;
}

bool CDbXmlImporter::ImportInTransaction(const QString &path)
{
    error_.clear();
    cancelled_ = false;
    createdIds_.clear();
    targetLevel_ = zdb3::ElementLevel(handle_, parents_.front());
    if (!ParseWithWriters(path)) {
        createdIds_.clear();
        return false;
    }
    return true;
}

bool CDbXmlImporter::ParseWithWriters(const QString &path)
{
    // Compiled once for the whole file, and handed back before the transaction ends.
    zdb3::QuestionRowWriter questions(handle_);
    zdb3::SectionRowWriter sections(handle_);
    questionWriter_ = &questions;
    sectionWriter_ = &sections;
    const bool parsed = ParseFile(path);
    questionWriter_ = nullptr;
    sectionWriter_ = nullptr;
    return parsed;
}

bool CDbXmlImporter::ParseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("ファイルが開けませんでした");
        return false;
    }
    const qint64 size = file.size();
    QByteArray block(kBlockSize, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const qint64 read = file.read(block.data(), kBlockSize);
        if (read < 0) {
            error_ = QStringLiteral("ファイルが開けませんでした");
            return false;
        }
        const bool final = read < kBlockSize;
        if (!Parse(block.constData(), int(read), final)) {
            if (!WasStopped())
                error_ = QStringLiteral("%1 at line %2").arg(ErrorMessage()).arg(ErrorLine());
            return false;
        }
        // The parser keeps a tag, an attribute or a comment whole until it ends, reporting
        // nothing: one that long is refused like a long value, before it fills the memory.
        bytesSinceEvent_ += read;
        if (bytesSinceEvent_ > zdb3::kMaxValueBytes + kBlockSize) {
            Refuse(zdb3::ValueSizeLimitText());
            return false;
        }
        done += read;
        if (progress_ && !progress_(done, qMax(size, done))) {
            cancelled_ = true;
            error_ = QStringLiteral("インポートを中止しました");
            return false;
        }
        if (final)
            break;
    }
    if (states_.size() != 1 || parents_.size() != 1 || createdIds_.empty()) {
        error_ = QStringLiteral("文書の解析に失敗しました");
        return false;
    }
    return true;
}

void CDbXmlImporter::Refuse(const QString &reason)
{
    if (error_.isEmpty())
        error_ = QStringLiteral("%1 (%2 行目)").arg(reason, QString::number(CurrentLine()));
    Stop();
}

void CDbXmlImporter::OnStartElement(const char *name, const char **)
{
    bytesSinceEvent_ = 0;
    const int top = states_.back();
    if (top == kSkipped) {
        if (states_.size() > size_t(zdb3::kMaxFolderDepth) + 64)
            return Refuse(zdb3::FolderDepthLimitText());
        states_.push_back(kSkipped);
        return;
    }
    // Every state the format has fits well within this; deeper is a hostile file.
    if (states_.size() > size_t(zdb3::kMaxFolderDepth) + 64)
        return Refuse(zdb3::FolderDepthLimitText());
    const int pushed = PushedState(name, top);
    states_.push_back(pushed);
    // The text around a skipped tag still belongs to the value that holds it.
    if (pushed == kSkipped)
        return;
    text_.clear();
    switch (pushed) {
    case kFolder:
    case kSection:
    case kProblem:
        // What a folder or set holds is made inside it, so it must have been made first.
        if (top != kZelDb && !containers_.back().made)
            return Refuse(QStringLiteral("フォルダか問題集の情報 <element-info> より前に中身があります"));
        if (pushed == kProblem) {
            problem_ = ProblemFields();
        } else {
            // The file's elements stand below the target folder's own level.
            if (!zdb3::FitsFolderDepth(targetLevel_, int(containers_.size()) + 1))
                return Refuse(zdb3::FolderDepthLimitText());
            containers_.push_back(Container());
        }
        break;
    case kElementInfo:
        if (containers_.back().made)
            return Refuse(QStringLiteral("<element-info> が二つあります"));
        info_ = ElementProperties();
        break;
    default:
        break;
    }
}

void CDbXmlImporter::OnCharacterData(const char *text, int length)
{
    bytesSinceEvent_ = 0;
    if (states_.back() == kSkipped)
        return;
    if (text_.size() + length > zdb3::kMaxValueBytes)
        return Refuse(zdb3::ValueSizeLimitText());
    text_.append(text, length);
}

void CDbXmlImporter::OnEndElement(const char *)
{
    bytesSinceEvent_ = 0;
    if (states_.size() <= 1)
        return;
    const int state = states_.back();
    states_.pop_back();
    switch (state) {
    case kSkipped:
        break;
    case kFolder:
    case kSection:
        EndContainer();
        break;
    case kElementInfo:
        EndElementInfo(states_.back());
        break;
    case kProblem:
        EndProblem();
        break;
    default:
        StoreValue(state, QString::fromUtf8(text_));
        // What follows the end tag (the line end and indentation before the next one) is
        // no part of the value: left here, it would count against the value's limit.
        text_.clear();
        break;
    }
}

void CDbXmlImporter::StoreValue(int state, QString text)
{
    // Texts are measured as they will be stored, line ends included: the size the editor
    // keeps to and the export writes.
    switch (state) {
    case kInfoDescription:
    case kQuestion:
    case kAnswer:
    case kHint:
    case kDescription:
    case kWavFileName:
    case kUrl:
    case kQvoiceFileName:
    case kPronounce:
        text = ToStoredLineEnds(text);
        break;
    default:
        break;
    }
    if (!zdb3::ValueFits(text))
        return Refuse(zdb3::ValueSizeLimitText());
    switch (state) {
    case kInfoName: info_.name = text; break;
    case kInfoAuthor: info_.author = text; break;
    case kInfoWriter: info_.writer = text; break;
    case kInfoDescription: info_.description = text; break;
    case kInfoCtime: info_.ctime = LeadingInt64(text); break;
    case kInfoUtime: info_.utime = LeadingInt64(text); break;
    case kQid: problem_.givenQid = LeadingInt(text); break;
    case kQuestion: problem_.row.question = text; break;
    case kAnswer: problem_.row.answer = text; break;
    case kHint: problem_.row.hint = text; break;
    case kDescription: problem_.row.description = text; break;
    case kWavFileName: problem_.row.wavFileName = text; break;
    case kUrl: problem_.row.ext1 = text; break;
    case kQvoiceFileName: problem_.row.ext2 = text; break;
    case kPronounce: problem_.row.pronounce = text; break;
    case kMode: problem_.row.mode = int(LeadingInt64(text)); break;
    case kCtime: problem_.row.ctime = LeadingInt64(text); break;
    case kUtime: problem_.row.utime = LeadingInt64(text); break;
    default: break; // the version: only "1.0" exists
    }
}

void CDbXmlImporter::EndContainer()
{
    if (!containers_.back().made)
        return Refuse(QStringLiteral("フォルダか問題集に情報 <element-info> がありません"));
    containers_.pop_back();
    parents_.pop_back();
}

void CDbXmlImporter::EndElementInfo(int parentState)
{
    const QString nameError = zdb3::ElementNameError(info_.name);
    if (!nameError.isEmpty())
        return Refuse(nameError);
    const int parent = parents_.back();
    int eid = -1;
    try {
        zdb3::ElementNameSet *taken = NamesIn(parent);
        if (!taken)
            return Refuse(QStringLiteral("問題集の追加に失敗しました"));
        const QString name = taken->Take(zdb3::StoredElementName(info_.name));
        zdb3::Folder folder = zdb3::LoadFolder(handle_, parent);
        eid = parentState == kFolder ? folder.CreateFolder(name) : folder.AddSection(name);
        if (eid >= 0) {
            // A folder just made holds nothing yet: its names need no query.
            namesIn_[eid];
            zdb3::ElementInfo info = zdb3::LoadElementInfo(handle_, eid);
            info_.WriteDescriptionTo(info);
            if (!info.Save())
                eid = -1;
        }
    } catch (...) {
        eid = -1;
    }
    if (eid < 0)
        return Refuse(QStringLiteral("問題集の追加に失敗しました"));
    containers_.back().made = true;
    parents_.push_back(eid);
    createdIds_.push_back(eid);
}

zdb3::ElementNameSet *CDbXmlImporter::NamesIn(int fid)
{
    // Read once per folder: a name lookup per new element would scan the tables each time,
    // and a file of thousands of sets would take the square of that.
    auto found = namesIn_.find(fid);
    if (found != namesIn_.end())
        return &found->second;
    zdb3::ElementNameSet names;
    if (!names.Load(handle_, fid))
        return nullptr;
    return &namesIn_.emplace(fid, std::move(names)).first->second;
}

int CDbXmlImporter::QuestionIdFor(int givenQid)
{
    // A small id the file carries is kept when it is free; a taken one never overwrites
    // the question there: the question gets a new id like any other.
    if (IsKeptQid(givenQid) && zdb3::QuestionIdIsFree(handle_, givenQid))
        return givenQid;
    // Read in 64 bits: after a question with the last qid the next lies past the range of int.
    if (nextQid_ < 0)
        nextQid_ = zdb3::NewQuestionId(handle_);
    if (zdb3::FreeQuestionIds(nextQid_) == 0)
        return -1;
    return int(nextQid_++);
}

void CDbXmlImporter::EndProblem()
{
    const int qid = QuestionIdFor(problem_.givenQid);
    if (qid < 0)
        return Refuse(zdb3::QuestionIdLimitText());
    problem_.row.qid = qid;
    const bool stored = questionWriter_->Write(problem_.row) && sectionWriter_->Append(parents_.back(), qid);
    if (!stored) {
        TracePrintf("CANNOT GET QUESTION : qid=%d\n", qid);
        Refuse(QStringLiteral("問題の保存に失敗しました"));
    }
}
