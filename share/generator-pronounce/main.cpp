// Build tool: writes the pronouncing dictionary (index and data), the phoneme symbol table
// and the symbol picture from the hand-written word list.
//
//   zel_generate_pronounce <word list> <output folder>

#include "tools/PhonemeSymbolTable.h"
#include "tools/PhonemeTable.h"
#include "tools/PronounceDictionary.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The visible symbol of every code, in code order: IPA, with the stress mark of a stressed
// vowel (primary ˈ, secondary ˌ) put right before it, as spacing characters that every
// font draws.
const char16_t *const kSymbols[PhonemeTable::kCodeCount] = {
    u"\u0251", u"\u02c8\u0251", u"\u02cc\u0251",                         // AA
    u"\u00e6", u"\u02c8\u00e6", u"\u02cc\u00e6",                         // AE
    u"\u0259", u"\u02c8\u028c", u"\u02cc\u028c",                         // AH
    u"\u0254\u02d0", u"\u02c8\u0254\u02d0", u"\u02cc\u0254\u02d0",       // AO
    u"a\u028a", u"\u02c8a\u028a", u"\u02cca\u028a",                      // AW
    u"a\u026a", u"\u02c8a\u026a", u"\u02cca\u026a",                      // AY
    u"b", u"t\u0283", u"d", u"\u00f0", u"e",                             // B CH D DH E
    u"e", u"\u02c8e", u"\u02cce",                                        // EH
    u"\u0259r", u"\u02c8\u0259\u02d0r", u"\u02cc\u0259\u02d0r",          // ER
    u"e\u026a", u"\u02c8e\u026a", u"\u02cce\u026a",                      // EY
    u"f", u"\u0261", u"h",                                               // F G HH
    u"\u026a", u"\u02c8\u026a", u"\u02cc\u026a",                         // IH
    u"i", u"\u02c8i\u02d0", u"\u02cci\u02d0",                            // IY
    u"j", u"d\u0292", u"k", u"l", u"m", u"n", u"\u014b",                 // Y JH K L M N NG
    u"o\u028a", u"\u02c8o\u028a", u"\u02cco\u028a",                      // OW
    u"\u0254\u026a", u"\u02c8\u0254\u026a", u"\u02cc\u0254\u026a",       // OY
    u"p", u"r", u"s", u"\u0283", u" ", u"t", u"\u03b8",                  // P R S SH SPC T TH
    u"\u028a", u"\u02c8\u028a", u"\u02cc\u028a",                         // UH
    u"u", u"\u02c8u\u02d0", u"\u02ccu\u02d0",                            // UW
    u"v", u"w", u"z", u"\u0292",                                         // V W Z ZH
};

struct WordEntry
{
    QByteArray key;
    QList<QByteArray> pronunciations;
};

void Fail(const QString &message)
{
    std::fprintf(stderr, "zel_generate_pronounce: %s\n", qPrintable(message));
    std::exit(1);
}

QByteArray ParsePhonemes(const QStringList &names, const PhonemeTable &table, const QString &where)
{
    QByteArray codes;
    for (const QString &name : names) {
        const quint8 code = table.Lookup(name);
        if (code == PhonemeTable::kUnknown)
            Fail(where + QStringLiteral(": unknown phoneme ") + name);
        codes.append(char(code));
    }
    if (codes.isEmpty() || codes.size() > 255)
        Fail(where + QStringLiteral(": a pronunciation needs 1 to 255 phonemes"));
    return codes;
}

// Reads "WORD PH PH ..." lines; "WORD(n)" adds a further pronunciation to WORD, which must
// come before it. Entries stay in the order of the list.
QList<WordEntry> ReadWordList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        Fail(QStringLiteral("cannot read ") + path);
    const QRegularExpression wordPattern(QStringLiteral("^([A-Z']+)(?:\\((\\d+)\\))?$"));
    const PhonemeTable table;
    QList<WordEntry> entries;
    QHash<QByteArray, qsizetype> positions;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = path + QLatin1Char(':') + QString::number(lineNumber);
        QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        const QRegularExpressionMatch match = wordPattern.match(fields.takeFirst());
        if (!match.hasMatch())
            Fail(where + QStringLiteral(": a word is upper-case letters and apostrophes"));
        const QByteArray key = match.captured(1).toLatin1();
        if (key.size() > 255)
            Fail(where + QStringLiteral(": word longer than 255 letters"));
        const QByteArray codes = ParsePhonemes(fields, table, where);
        const bool variant = match.hasCaptured(2);
        if (variant != positions.contains(key))
            Fail(where + (variant ? QStringLiteral(": variant before its word")
                                  : QStringLiteral(": word listed twice")));
        if (!variant) {
            positions.insert(key, entries.size());
            entries.append({key, {}});
        }
        WordEntry &entry = entries[positions.value(key)];
        if (entry.pronunciations.size() == 255)
            Fail(where + QStringLiteral(": more than 255 pronunciations"));
        entry.pronunciations.append(codes);
    }
    return entries;
}

QByteArray Header(const char *magic)
{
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

// The data file holds the pronunciation records; the index the words with their offsets.
void BuildDictionary(const QList<WordEntry> &entries, QByteArray &index, QByteArray &data)
{
    data = Header(PronounceDictionary::kDataMagic);
    index = Header(PronounceDictionary::kIndexMagic);
    AppendInt32(index, qint32(entries.size()));
    for (const WordEntry &entry : entries) {
        index.append(char(entry.key.size()));
        index.append(entry.key);
        index.append(char(entry.pronunciations.size()));
        for (const QByteArray &codes : entry.pronunciations) {
            AppendInt32(index, qint32(data.size()));
            data.append(char(codes.size()));
            data.append(codes);
        }
    }
}

// UTF-16LE without a byte-order mark, one symbol a line.
QByteArray BuildSymbolTable()
{
    QString text;
    for (const char16_t *symbol : kSymbols)
        text += QString::fromUtf16(symbol) + QLatin1Char('\n');
    QByteArray bytes;
    for (QChar c : std::as_const(text)) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// A glyph has no room for a stress mark beside its vowel: the picture puts it over the
// vowel as an accent instead, acute for primary and grave for secondary stress.
QString GlyphText(const QString &symbol)
{
    if (symbol.size() < 2)
        return symbol;
    QString text = symbol;
    const QChar mark = text.at(0);
    if (mark == QChar(0x02C8) || mark == QChar(0x02CC)) {
        text.remove(0, 1);
        text.insert(1, mark == QChar(0x02C8) ? QChar(0x0301) : QChar(0x0300));
    }
    return text;
}

// One glyph per row, drawn from the left edge within the width its code is given; a symbol
// wider than that is narrowed, a narrower one centred.
QImage BuildSymbolImage()
{
    const int height = PhonemeSymbolTable::kGlyphHeight;
    int maxWidth = 0;
    for (int width : PhonemeSymbolTable::kGlyphWidths)
        maxWidth = std::max(maxWidth, width);
    QImage image(maxWidth, height * PhonemeTable::kCodeCount, QImage::Format_RGB32);
    image.fill(Qt::white);

    // A serif face that places accents over IPA letters (not every face does).
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(14);
    const QFontMetricsF metrics(font);
    const qreal baseline = 15;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int code = 0; code < PhonemeTable::kCodeCount; ++code) {
        const QString symbol = GlyphText(QString::fromUtf16(kSymbols[code]));
        const QRectF ink = metrics.tightBoundingRect(symbol);
        if (ink.width() <= 0)
            continue;
        const qreal width = PhonemeSymbolTable::kGlyphWidths[code];
        const qreal scale = std::min<qreal>(1, width / ink.width());
        painter.save();
        painter.setClipRect(QRectF(0, code * height, width, height));
        painter.translate((width - ink.width() * scale) / 2 - ink.left() * scale,
                          code * height + baseline);
        painter.scale(scale, 1);
        painter.drawText(QPointF(0, 0), symbol);
        painter.restore();
    }
    return image;
}

// Written under a temporary name and renamed, so a reader never sees half a file.
void Save(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(QStringLiteral("cannot write ") + path);
}

void Save(const QString &path, const QImage &image)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "BMP") || !file.commit())
        Fail(QStringLiteral("cannot write ") + path);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        Fail(QStringLiteral("usage: zel_generate_pronounce <word list> <output folder>"));
    const QDir out(args.at(2));
    if (!out.mkpath(QStringLiteral(".")))
        Fail(QStringLiteral("cannot create ") + out.path());

    QByteArray index;
    QByteArray data;
    BuildDictionary(ReadWordList(args.at(1)), index, data);
    Save(out.filePath(QStringLiteral("pronounce.zpdidx")), index);
    Save(out.filePath(QStringLiteral("pronounce.zpddic")), data);
    Save(out.filePath(QStringLiteral("ipamap.txt")), BuildSymbolTable());
    Save(out.filePath(QStringLiteral("zpdimage.bmp")), BuildSymbolImage());
    return 0;
}
