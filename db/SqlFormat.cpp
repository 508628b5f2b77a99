/*
 * Builds text from a printf-like format. The outer loop copies literal text and hands each
 * conversion to ParseSpec, which fills a Spec. Convert then coerces the next argument's variant
 * through AsInteger, AsReal or AsText and pads the result with PadNumber or PadText. Arguments are
 * used strictly in order; "%%" uses none, and extra arguments are ignored. For example, "id=%03d
 * name=%s" with 7 and "a" gives "id=007 name=a".
 */
#include "db/SqlFormat.h"

#include "platform/LeadingNumber.h"

#include <QLocale>

namespace {

// One conversion as written. A precision of -1 means none was given; conversion stays a null QChar
// when the format ends after the flags.
struct Spec
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
    QChar conversion;
};

// A double is truncated toward zero by the cast, so 2.9 gives 2 and -2.9 gives -2; text goes
// through LeadingInt64.
qint64 AsInteger(const SqlArg &arg)
{
    const auto &v = arg.Value();
    if (auto i = std::get_if<qint64>(&v))
        return *i;
    if (auto d = std::get_if<double>(&v))
        return qint64(*d);
    return LeadingInt64(std::get<QString>(v));
}

double AsReal(const SqlArg &arg)
{
    const auto &v = arg.Value();
    if (auto i = std::get_if<qint64>(&v))
        return double(*i);
    if (auto d = std::get_if<double>(&v))
        return *d;
    // Text is trimmed and read with the C locale, so "3.5" parses and "3,5" does not; QLocale
    // gives 0 when parsing fails.
    return QLocale::c().toDouble(std::get<QString>(v).trimmed());
}

QString AsText(const SqlArg &arg)
{
    const auto &v = arg.Value();
    if (auto i = std::get_if<qint64>(&v))
        return QString::number(*i);
    // Uses six significant digits like printf's %g, so 3.14159265 becomes "3.14159".
    if (auto d = std::get_if<double>(&v))
        return QLocale::c().toString(*d, 'g', 6);
    return std::get<QString>(v);
}

// Pads a converted number: sign first, then zeros (when asked and not left-aligned), then digits.
QString PadNumber(QString digits, const Spec &spec)
{
    QString sign;
    if (digits.startsWith(u'-')) {
        sign = QStringLiteral("-");
        digits.remove(0, 1);
    } else if (spec.plus) {
        sign = QStringLiteral("+");
    } else if (spec.space) {
        sign = QStringLiteral(" ");
    }
    // Example: "-5" at width 4 with the zero flag splits into sign "-" and digits "5", leaving a
    // fill of 2, so it gives "-005"; without the flag it gives "  -5". Left alignment is tested
    // first, so it overrides the zero flag.
    int fill = spec.width - int(sign.size() + digits.size());
    if (fill <= 0)
        return sign + digits;
    if (spec.left)
        return sign + digits + QString(fill, u' ');
    if (spec.zero)
        return sign + QString(fill, u'0') + digits;
    return QString(fill, u' ') + sign + digits;
}

QString PadText(QString text, const Spec &spec)
{
    // Precision cuts text as in "%.3s", so "abcdef" becomes "abc"; the zero flag has no effect on
    // text.
    if (spec.precision >= 0 && text.size() > spec.precision)
        text.truncate(spec.precision);
    int fill = spec.width - int(text.size());
    if (fill <= 0)
        return text;
    return spec.left ? text + QString(fill, u' ') : QString(fill, u' ') + text;
}

QString Unsigned(qint64 value, int base, bool upper)
{
    // As printf shows a negative int: its 32-bit two's complement.
    quint64 bits = (value < 0 && value >= INT32_MIN) ? quint64(quint32(qint32(value))) : quint64(value);
    // For example, -1 becomes 4294967295, shown as "4294967295" in base 10 or "ffffffff" in base
    // 16.
    QString text = QString::number(bits, base);
    return upper ? text.toUpper() : text;
}

QString Convert(const Spec &spec, const SqlArg &arg)
{
    const QLocale c = QLocale::c();
    // printf's default of six digits applies when no precision was given.
    int precision = spec.precision < 0 ? 6 : spec.precision;
    switch (spec.conversion.unicode()) {
    case u'd':
    case u'i': {
        QString digits = QString::number(AsInteger(arg));
        // For integers, precision is a minimum digit count: "%.3d" turns 5 into "005" and -5 into
        // "-005".
        if (spec.precision >= 0) {
            bool negative = digits.startsWith(u'-');
            QString body = negative ? digits.mid(1) : digits;
            if (body.size() < spec.precision)
                body = QString(spec.precision - body.size(), u'0') + body;
            digits = negative ? u'-' + body : body;
        }
        return PadNumber(digits, spec);
    }
    case u'u':
        return PadNumber(Unsigned(AsInteger(arg), 10, false), spec);
    case u'x':
    case u'X': {
        QString digits = Unsigned(AsInteger(arg), 16, spec.conversion == u'X');
        // Like printf's "#", this adds the prefix to every value except zero.
        if (spec.alternate && digits != u"0")
            digits.prepend(spec.conversion == u'X' ? QStringLiteral("0X") : QStringLiteral("0x"));
        return PadNumber(digits, spec);
    }
    case u'c':
        // The integer is taken as one UTF-16 code unit, keeping only its low 16 bits.
        return PadText(QString(QChar(char16_t(AsInteger(arg)))), spec);
    case u's':
        return PadText(AsText(arg), spec);
    case u'f':
    case u'F':
        // The C locale fixes the decimal point as ".", whatever the user's locale is.
        return PadNumber(c.toString(AsReal(arg), 'f', precision), spec);
    case u'e':
    case u'E': {
        QString text = QString::number(AsReal(arg), 'e', precision);
        return PadNumber(spec.conversion == u'E' ? text.toUpper() : text, spec);
    }
    case u'g':
    case u'G': {
        // printf treats a %g precision of 0 as 1, so this does the same.
        QString text = QString::number(AsReal(arg), 'g', precision == 0 ? 1 : precision);
        return PadNumber(spec.conversion == u'G' ? text.toUpper() : text, spec);
    }
    default:
        // An unknown conversion letter produces nothing, yet SqlFormat has still used up an
        // argument for it.
        return QString();
    }
}

bool IsLengthModifier(QChar c)
{
    return c == u'l' || c == u'h' || c == u'L' || c == u'q' || c == u'z' || c == u'j' || c == u't';
}

// Reads one conversion starting after its "%"; returns the index behind it.
qsizetype ParseSpec(QStringView format, qsizetype i, Spec &spec)
{
    const qsizetype n = format.size();
    for (; i < n; ++i) {
        QChar c = format[i];
        if (c == u'-') spec.left = true;
        else if (c == u'+') spec.plus = true;
        else if (c == u' ') spec.space = true;
        else if (c == u'0') spec.zero = true;
        else if (c == u'#') spec.alternate = true;
        else break;
    }
    for (; i < n && format[i].isDigit(); ++i)
        spec.width = spec.width * 10 + format[i].digitValue();
    if (i < n && format[i] == u'.') {
        // A bare "." sets the precision to 0, as in "%.f".
        spec.precision = 0;
        for (++i; i < n && format[i].isDigit(); ++i)
            spec.precision = spec.precision * 10 + format[i].digitValue();
    }
    // Skips the "I64" size prefix so that "%I64d" reaches its "d".
    if (format.mid(i).startsWith(u"I64"))
        i += 3;
    while (i < n && IsLengthModifier(format[i]))
        ++i;
    // If the format ends here, conversion stays null and Convert returns empty text.
    if (i < n)
        spec.conversion = format[i++];
    return i;
}

} // namespace

QString SqlFormat(QStringView format, std::initializer_list<SqlArg> args)
{
    QString out;
    // Reserves the format's length plus an estimated 16 characters per argument.
    out.reserve(format.size() + 16 * qsizetype(args.size()));
    auto next = args.begin();
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype percent = format.indexOf(u'%', i);
        if (percent < 0) {
            out += format.mid(i);
            break;
        }
        out += format.mid(i, percent - i);
        // "%%" writes one "%" and uses no argument.
        if (percent + 1 < n && format[percent + 1] == u'%') {
            out += u'%';
            i = percent + 2;
            continue;
        }
        Spec spec;
        i = ParseSpec(format, percent + 1, spec);
        // Once the arguments run out, each later conversion is still parsed and skipped but writes
        // nothing.
        if (next != args.end())
            out += Convert(spec, *next++);
    }
    return out;
}
