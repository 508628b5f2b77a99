/*
 * Collects words and pronunciations from Festival lexicons and plain word lists, then writes them
 * as the index and data bytes that PronounceDictionary reads. Festival lines are parsed into Node
 * trees by EntryParser and turned into phoneme codes by FestivalCodes. Word-list lines are split
 * on spaces, and each phoneme name is looked up with CodeOf. Both readers hand a word and its
 * codes to Add, which keeps words in the order first met; positions_ maps each key to its index in
 * words_. Fail throws a QString naming the source and line, which stops the load partway through,
 * and the lines read before it stay added.
 */
#include "tools/PronounceLexicon.h"

#include <QIODevice>
#include <QtEndian>

namespace {

// An element of a Festival lexicon entry: an atom (symbol, number or string) or a list.
struct Node
{
    // A list node uses only items. Any other node is an atom, and isString marks a quoted one, so
    // a quoted "nil" is never taken for the symbol nil.
    bool isList = false;
    bool isString = false;
    QByteArray atom;
    QList<Node> items;
};

[[noreturn]] void Fail(const QString &where, const QString &message)
{
    throw QString(where + QStringLiteral(": ") + message);
}

// Reads one entry, written as a Lisp list, from a line of the lexicon.
class EntryParser
{
public:
    // The parser holds references to line and where, so it must not outlive them; it is used only
    // as a temporary.
    EntryParser(const QByteArray &line, const QString &where) : line_(line), where_(where) {}

    Node ParseEntry()
    {
        Node entry = ParseNode(0);
        SkipSpace();
        // A ')' left over after a complete entry, as in ("a" n nil)), is reported as unbalanced
        // rather than as trailing text.
        if (pos_ < line_.size() && line_.at(pos_) == ')')
            Fail(where_, QStringLiteral("unbalanced parentheses"));
        if (pos_ < line_.size())
            Fail(where_, QStringLiteral("text after the entry"));
        return entry;
    }

private:
    // Entries nest four deep; a line nesting far deeper is damage, not an entry.
    static constexpr int kMaxDepth = 16;

    Node ParseNode(int depth)
    {
        SkipSpace();
        if (pos_ >= line_.size())
            Fail(where_, QStringLiteral("the entry ends early"));
        const char c = line_.at(pos_);
        if (c == '(')
            return ParseList(depth);
        if (c == ')')
            Fail(where_, QStringLiteral("unbalanced parentheses"));
        if (c == '"')
            return ParseString();
        return ParseSymbol();
    }

    Node ParseList(int depth)
    {
        // The outermost list is depth 0, so at most 16 levels nest. Refusing deeper lines bounds
        // the recursion of ParseNode and ParseList.
        if (depth >= kMaxDepth)
            Fail(where_, QStringLiteral("lists nested too deep"));
        ++pos_;
        Node list;
        list.isList = true;
        for (;;) {
            SkipSpace();
            if (pos_ >= line_.size())
                Fail(where_, QStringLiteral("unbalanced parentheses"));
            if (line_.at(pos_) == ')') {
                ++pos_;
                return list;
            }
            list.items.append(ParseNode(depth + 1));
        }
    }

    Node ParseString()
    {
        ++pos_;
        Node string;
        string.isString = true;
        while (pos_ < line_.size() && line_.at(pos_) != '"') {
            // A backslash takes the next byte literally, so "a\"b" reads as a"b. A backslash as
            // the last byte is kept, and the missing closing quote then fails.
            if (line_.at(pos_) == '\\' && pos_ + 1 < line_.size())
                ++pos_;
            string.atom.append(line_.at(pos_++));
        }
        if (pos_ >= line_.size())
            Fail(where_, QStringLiteral("a word without its closing quote"));
        ++pos_;
        return string;
    }

    Node ParseSymbol()
    {
        Node symbol;
        // ParseNode calls this only on a byte that is not a delimiter, so a symbol always consumes
        // at least one byte and parsing moves forward.
        while (pos_ < line_.size() && !IsDelimiter(line_.at(pos_)))
            symbol.atom.append(line_.at(pos_++));
        return symbol;
    }

    static bool IsDelimiter(char c)
    {
        return c == '(' || c == ')' || c == '"' || c == ' ' || c == '\t';
    }

    void SkipSpace()
    {
        while (pos_ < line_.size() && (line_.at(pos_) == ' ' || line_.at(pos_) == '\t'))
            ++pos_;
    }

    const QByteArray &line_;
    const QString &where_;
    qsizetype pos_ = 0;
};

// The code of a phoneme name. SPC is the pause between words, never part of one.
quint8 CodeOf(const PhonemeTable &phonemes, const QByteArray &name, const QString &where)
{
    const quint8 code = phonemes.Lookup(QString::fromLatin1(name));
    // SPC has a code in the table but is refused here, because a pause never belongs inside a
    // word.
    if (code == PhonemeTable::kUnknown || name == "SPC")
        Fail(where, QStringLiteral("unknown phoneme \"") + QString::fromLatin1(name) + QLatin1Char('"'));
    return code;
}

// Vowels carry a stress digit in the table; consonants do not.
bool IsVowel(const PhonemeTable &phonemes, const QByteArray &name)
{
    // A name counts as a vowel only when the table knows it with "0" appended.
    return phonemes.Lookup(QString::fromLatin1(name) + QLatin1Char('0')) != PhonemeTable::kUnknown;
}

bool IsAtom(const Node &node)
{
    return !node.isList && !node.isString && !node.atom.isEmpty();
}

// The codes of a Festival pronunciation: a list of syllables ((phone ...) stress), or nil.
QByteArray FestivalCodes(const PhonemeTable &phonemes, const Node &syllables, const QString &where)
{
    QByteArray codes;
    // nil gives an empty pronunciation, which Add then skips and counts.
    if (IsAtom(syllables) && syllables.atom == "nil")
        return codes;
    if (!syllables.isList)
        Fail(where, QStringLiteral("the syllables are not a list"));
    for (const Node &syllable : syllables.items) {
        if (!syllable.isList || syllable.items.size() != 2 || !syllable.items.at(0).isList)
            Fail(where, QStringLiteral("a syllable is ((phone ...) stress)"));
        const QByteArray &stress = syllable.items.at(1).atom;
        if (!IsAtom(syllable.items.at(1)) || (stress != "0" && stress != "1" && stress != "2"))
            Fail(where, QStringLiteral("a syllable's stress is 0, 1 or 2"));
        for (const Node &phone : syllable.items.at(0).items) {
            if (!IsAtom(phone))
                Fail(where, QStringLiteral("a phone is a name"));
            // Festival phones are lower case. For example, with stress "1", "ah" becomes AH1 and
            // "t" stays T, while "ax" is always AH0 whatever the syllable's stress.
            const QByteArray name = phone.atom.toUpper();
            const QByteArray stressed = name + stress;
            if (name == "AX")
                codes.append(char(CodeOf(phonemes, "AH0", where)));
            else if (IsVowel(phonemes, name))
                codes.append(char(CodeOf(phonemes, stressed, where)));
            else
                codes.append(char(CodeOf(phonemes, name, where)));
        }
    }
    return codes;
}

QString Where(const QString &sourceName, int lineNumber)
{
    return sourceName + QLatin1Char(':') + QString::number(lineNumber);
}

bool IsPrintableAscii(const QByteArray &bytes)
{
    for (char c : bytes) {
        // Bytes 0x80 and above fail this test whether char is signed (they are below 0x20) or
        // unsigned (they are above 0x7E).
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

QByteArray UpperAscii(QByteArray word)
{
    for (char &c : word) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return word;
}

QByteArray Header(const char *magic)
{
    // The 27 magic bytes exclude the literal's terminator, and NULs pad the header to 32 bytes,
    // the size ReadIndex skips.
    QByteArray header(magic, PronounceDictionary::kMagicSize);
    header.append(PronounceDictionary::kIndexHeaderSize - PronounceDictionary::kMagicSize, '\0');
    return header;
}

void AppendInt32(QByteArray &bytes, qint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

} // namespace

void PronounceLexicon::AddFestivalLexicon(QIODevice &source, const QString &sourceName)
{
    int lineNumber = 0;
    while (!source.atEnd()) {
        // Every line is counted, blank ones included, so the number in an error is the line's
        // position in the source.
        ++lineNumber;
        const QByteArray line = source.readLine().trimmed();
        // "MNCL" is passed over only on the first line; anywhere else it would be parsed as an
        // entry.
        if (line.isEmpty() || line.startsWith(';') || (lineNumber == 1 && line == "MNCL"))
            continue;
        const QString where = Where(sourceName, lineNumber);
        const Node entry = EntryParser(line, where).ParseEntry();
        // Only the quoted word and the syllables (items 0 and 2) are used; any items after the
        // third are ignored.
        if (!entry.isList || entry.items.size() < 3 || !entry.items.at(0).isString)
            Fail(where, QStringLiteral("an entry is (\"word\" part-of-speech syllables)"));
        Add(entry.items.at(0).atom, FestivalCodes(phonemes_, entry.items.at(2), where));
    }
}

void PronounceLexicon::AddWordList(QIODevice &source, const QString &sourceName)
{
    int lineNumber = 0;
    while (!source.atEnd()) {
        ++lineNumber;
        // simplified collapses whitespace runs into single spaces, so split yields no empty
        // fields. For example, "CAT  K AE1 T" gives the word CAT with three codes.
        const QByteArray line = source.readLine().simplified();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QString where = Where(sourceName, lineNumber);
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2)
            Fail(where, QStringLiteral("a word needs its phonemes"));
        QByteArray codes;
        for (qsizetype i = 1; i < fields.size(); ++i)
            codes.append(char(CodeOf(phonemes_, fields.at(i), where)));
        Add(fields.first(), codes);
    }
}

void PronounceLexicon::Add(const QByteArray &word, const QByteArray &codes)
{
    const QByteArray key = UpperAscii(word);
    // An empty key, a non-printable one, or an empty pronunciation is counted as skipped. The size
    // limits keep every length within one byte in Write.
    if (key.isEmpty() || key.size() > kMaxKeyBytes || !IsPrintableAscii(key) || codes.isEmpty()
        || codes.size() > kMaxCodes) {
        ++skipped_;
        return;
    }
    auto position = positions_.constFind(key);
    if (position == positions_.cend()) {
        // words_ is only ever appended to, so the stored indexes stay valid.
        position = positions_.insert(key, words_.size());
        words_.append({key, {}});
    }
    Word &entry = words_[*position];
    // A repeated pronunciation is dropped without being counted as skipped. A new word always
    // receives its first pronunciation below, so every stored word has at least one.
    if (entry.pronunciations.contains(codes))
        return;
    if (entry.pronunciations.size() == kMaxPronunciations) {
        ++skipped_;
        return;
    }
    entry.pronunciations.append(codes);
}

int PronounceLexicon::PronunciationCount() const
{
    int count = 0;
    for (const Word &word : words_)
        count += int(word.pronunciations.size());
    return count;
}

void PronounceLexicon::Write(QByteArray &index, QByteArray &data) const
{
    data = Header(PronounceDictionary::kDataMagic);
    index = Header(PronounceDictionary::kIndexMagic);
    // Each index entry is a key-length byte, the key, a count byte, then one 4-byte little-endian
    // offset per pronunciation, the layout ReadIndex expects.
    AppendInt32(index, qint32(words_.size()));
    QHash<QByteArray, qint32> records;
    for (const Word &word : words_) {
        index.append(char(word.key.size()));
        index.append(word.key);
        index.append(char(word.pronunciations.size()));
        for (const QByteArray &codes : word.pronunciations) {
            auto record = records.constFind(codes);
            if (record == records.cend()) {
                // The first record lands at offset 32, right after the header. Two words with
                // identical codes receive the same offset.
                record = records.insert(codes, qint32(data.size()));
                data.append(char(codes.size()));
                data.append(codes);
            }
            AppendInt32(index, *record);
        }
    }
}
