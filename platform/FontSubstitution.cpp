/*
 * Maps Windows face names to installed families through one static table, where each row pairs the
 * spellings of a face with its substitutes, best first. SubstitutesOf and Resolve look a face up
 * by a folded key, so width, blanks and case do not matter. Install registers every spelling with
 * QFont, plus its half-width form when that differs.
 */
#include "platform/FontSubstitution.h"

#include <QFont>

namespace {

// One row of the table: every name in faces maps to the same families list.
struct Substitution
{
    QStringList faces; // the spellings met in files made on Windows
    QStringList families;
};

const QString kGothic = QStringLiteral("Noto Sans CJK JP");
const QString kGothicMono = QStringLiteral("Noto Sans Mono CJK JP");
const QString kMincho = QStringLiteral("Noto Serif CJK JP");
const QString kSans = QStringLiteral("DejaVu Sans");
const QString kSerif = QStringLiteral("DejaVu Serif");
const QString kMono = QStringLiteral("DejaVu Sans Mono");

// Built once, on the first call, as a function-local static, so the table exists before Install or
// any lookup uses it.
const QList<Substitution> &Table()
{
    // Latin faces fall back to the CJK families, which hold Latin letters too, where
    // the DejaVu fonts are missing.
    static const QList<Substitution> table = {
        {{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic")},
         {kGothicMono, kGothic}},
        {{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("MS UI Gothic"),
          QStringLiteral("メイリオ"), QStringLiteral("Meiryo"), QStringLiteral("Meiryo UI"),
          QStringLiteral("游ゴシック"), QStringLiteral("Yu Gothic"), QStringLiteral("Yu Gothic UI")},
         {kGothic}},
        {{QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS Mincho"), QStringLiteral("ＭＳ Ｐ明朝"),
          QStringLiteral("MS PMincho"), QStringLiteral("游明朝"), QStringLiteral("Yu Mincho")},
         {kMincho}},
        {{QStringLiteral("Lucida Sans Unicode"), QStringLiteral("Arial"), QStringLiteral("Tahoma"),
          QStringLiteral("Verdana"), QStringLiteral("Segoe UI"), QStringLiteral("MS Sans Serif"),
          QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Shell Dlg"), QStringLiteral("MS Shell Dlg 2")},
         {kSans, kGothic}},
        {{QStringLiteral("Times New Roman"), QStringLiteral("Century"), QStringLiteral("Georgia"),
          QStringLiteral("MS Serif")},
         {kSerif, kMincho}},
        {{QStringLiteral("Courier New"), QStringLiteral("Courier"), QStringLiteral("Lucida Console"),
          QStringLiteral("Consolas"), QStringLiteral("Terminal"), QStringLiteral("FixedSys")},
         {kMono, kGothicMono}},
    };
    return table;
}

// Full-width letters and blanks fold to their half-width forms, case is ignored.
QString Key(const QString &face)
{
    // Example: "ＭＳ ゴシック" becomes "ms ゴシック": NFKC turns the full-width letters and the ideographic
    // space into ASCII, simplified collapses runs of blanks, and toCaseFolded lowers the letters.
    return face.normalized(QString::NormalizationForm_KC).simplified().toCaseFolded();
}

} // namespace

QStringList FontSubstitution::SubstitutesOf(const QString &face)
{
    const QString key = Key(face);
    // A linear scan that keys each known spelling afresh; the first row holding a match wins.
    for (const Substitution &entry : Table()) {
        for (const QString &known : entry.faces) {
            if (Key(known) == key)
                return entry.families;
        }
    }
    return {};
}

QString FontSubstitution::Resolve(const QString &face)
{
    const QStringList substitutes = SubstitutesOf(face);
    // An unknown face passes through unchanged: "Arial" gives "DejaVu Sans", but an unlisted name
    // gives itself.
    return substitutes.isEmpty() ? face : substitutes.constFirst();
}

void FontSubstitution::Install()
{
    for (const Substitution &entry : Table()) {
        for (const QString &face : entry.faces) {
            QFont::insertSubstitutions(face, entry.families);
            const QString halfWidth = face.normalized(QString::NormalizationForm_KC);
            if (halfWidth != face)
                QFont::insertSubstitutions(halfWidth, entry.families);
        }
    }
}
