/*
 * Applies the element name rule. StoredElementName swaps each slash for the full-width one.
 * ElementNameError checks that the name is not empty and not too long.
 */
#include "db/zdb3/ElementName.h"

namespace zdb3 {

QString StoredElementName(const QString &name)
{
    QString stored = name;
    stored.replace(u'/', u'／');
    return stored;
}

QString ElementNameError(const QString &name, const QString &label)
{
    if (name.isEmpty())
        return QStringLiteral("問題集名が空白です。入力してください。");
    // size() counts UTF-16 units, so 100 is the limit, and the message gives half of it, 50, as
    // the full-width figure.
    if (name.size() > kMaxElementNameLength)
        return QStringLiteral("%1 が長すぎます．%2 文字（全角で %3 文字）以内で入力してください．")
            .arg(label)
            .arg(kMaxElementNameLength)
            .arg(kMaxElementNameLength / 2);
    return QString();
}

} // namespace zdb3
