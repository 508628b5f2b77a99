// Build tool: writes the pronouncing dictionary (index and data) from the CMU pronouncing
// dictionary in Festival's lexicon form and a small supplement, and the phoneme symbol
// table and symbol picture.
//
//   zel_generate_pronounce <Festival lexicon> <supplement word list> <output folder>

#include "platform/SafeFileWriter.h"
#include "tools/PhonemeSymbolTable.h"
#include "tools/PhonemeTable.h"
#include "tools/PronounceLexicon.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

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

void Fail(const QString &message)
{
    std::fprintf(stderr, "zel_generate_pronounce: %s\n", qPrintable(message));
    std::exit(1);
}

void Read(const QString &path, const std::function<void(QIODevice &, const QString &)> &add)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read ") + path);
    try {
        add(file, path);
    } catch (const QString &error) {
        Fail(error);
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

void Save(const QString &path, const QByteArray &bytes)
{
    if (!SafeFileWriter::WriteFile(path, bytes))
        Fail(QStringLiteral("cannot write ") + path);
}

void Save(const QString &path, const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        Fail(QStringLiteral("cannot encode ") + path);
    Save(path, bytes);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        Fail(QStringLiteral("usage: zel_generate_pronounce <Festival lexicon> <supplement> <output folder>"));
    const QDir out(args.at(3));
    if (!out.mkpath(QStringLiteral(".")))
        Fail(QStringLiteral("cannot create ") + out.path());

    // The supplement goes first: its pronunciation of a word the CMU dictionary also has
    // becomes the preferred one.
    PronounceLexicon lexicon;
    Read(args.at(2), [&](QIODevice &file, const QString &name) { lexicon.AddWordList(file, name); });
    Read(args.at(1), [&](QIODevice &file, const QString &name) { lexicon.AddFestivalLexicon(file, name); });

    QByteArray index;
    QByteArray data;
    lexicon.Write(index, data);
    Save(out.filePath(QStringLiteral("pronounce.zpdidx")), index);
    Save(out.filePath(QStringLiteral("pronounce.zpddic")), data);
    Save(out.filePath(QStringLiteral("ipamap.txt")), BuildSymbolTable());
    Save(out.filePath(QStringLiteral("zpdimage.bmp")), BuildSymbolImage());
    std::printf("Pronouncing dictionary: %d words, %d pronunciations, %d entries left out\n",
                lexicon.WordCount(), lexicon.PronunciationCount(), lexicon.SkippedCount());
    return 0;
}
