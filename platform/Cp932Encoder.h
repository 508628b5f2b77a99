#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// Encodes text to CP932 (the Japanese Windows code page) piece by piece through one
// converter, for a writer that encodes a file line by line: opening a converter costs more
// than encoding a line. ASCII is the same in CP932 and is copied as it is. A character
// CP932 cannot hold (a lone surrogate included) becomes one "?". A few characters are
// written as the bytes of a look-alike and so read back as that one (〜 U+301C as ～,
// − U+2212 as －): they count as not kept either.
class Cp932Encoder
{
public:
    // A character the bytes do not keep, and what a CP932 reader gets for it.
    struct Replacement
    {
        QString from;
        QString to;
        bool operator==(const Replacement &) const = default;
    };
    // Replacements() names at most this many characters, so that a long text in another
    // script keeps no long list.
    static constexpr qsizetype kMaxNamed = 10;

    Cp932Encoder();
    ~Cp932Encoder();
    Cp932Encoder(const Cp932Encoder &) = delete;
    Cp932Encoder &operator=(const Cp932Encoder &) = delete;

    // Appends the bytes of text to out; false when some character will not read back as
    // it was ("?" or a look-alike).
    bool Append(QStringView text, QByteArray &out);

    // The characters not kept by every Append so far, each once.
    const QList<Replacement> &Replacements() const { return replacements_; }
    // True when more characters were not kept than Replacements() names.
    bool MoreNotNamed() const { return moreNotNamed_; }

private:
    bool AppendConverted(QStringView run, QByteArray &out);
    bool NoteLookAlikes(QStringView run);
    void Note(QStringView from, QString to);

    void *converter_;
    QList<Replacement> replacements_;
    bool moreNotNamed_ = false;
};
