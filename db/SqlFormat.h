#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>
#include <variant>

// One argument of a printf-style SQL or message format.
class SqlArg
{
public:
    SqlArg(int v) : value_(qint64(v)) {}
    SqlArg(unsigned v) : value_(qint64(v)) {}
    SqlArg(long v) : value_(qint64(v)) {}
    SqlArg(long long v) : value_(qint64(v)) {}
    SqlArg(unsigned long v) : value_(qint64(v)) {}
    SqlArg(double v) : value_(v) {}
    SqlArg(const QString &v) : value_(v) {}
    SqlArg(QStringView v) : value_(v.toString()) {}
    SqlArg(const char16_t *v) : value_(QString::fromUtf16(v)) {}
    SqlArg(const char *v) : value_(QString::fromUtf8(v)) {}

    const std::variant<qint64, double, QString> &Value() const { return value_; }

private:
    std::variant<qint64, double, QString> value_;
};

// Formats like the C library's printf, for the conversions the system uses: %d %i %u %x
// %X %c %s %f %lf %g %e and %%, with flags, width and precision ("%02d", "%.2f", "%-8s");
// length modifiers (l, ll, h, I64) are accepted and ignored. The text is built to its full
// length (no fixed buffer). A numeric conversion given a text, or a text conversion given
// a number, converts the value as sensibly as it can; a missing argument formats as
// nothing. Numbers always use the C locale.
QString SqlFormat(QStringView format, std::initializer_list<SqlArg> args);

template <class... Args>
QString SqlFormatArgs(QStringView format, const Args &...args)
{
    return SqlFormat(format, {SqlArg(args)...});
}
