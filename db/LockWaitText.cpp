/*
 * Shows the whole seconds of patience left, rounded down and never negative: 60000 ms patience
 * after 12500 ms waited shows 47.
 */
#include "db/LockWaitText.h"

#include <algorithm>

QString LockWaitText(qint64 waitedMsec, qint64 patienceMsec)
{
    const qint64 left = std::max<qint64>(0, patienceMsec - waitedMsec) / 1000;
    return QStringLiteral("他のプログラムがデータベースを使用中です。待っています... (あと %1 秒)").arg(left);
}
