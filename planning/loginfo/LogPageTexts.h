#pragma once

#include <QString>
#include <QtGlobal>

// The texts of the log page: the numbers it paints, the entries of its run list and the
// questions it asks before a deletion. Times are shown in local time.
namespace LogPageTexts {

inline const QString kDeleteCaption = QStringLiteral("履歴消去");
inline const QString kDeleteFailed = QStringLiteral("消去に失敗しました");
inline const QString kResetConfirmation = QStringLiteral("進行状況をリセットしてもよろしいですか？");
inline const QString kResetFailed = QStringLiteral("リセットできませんでした\n");
// A figure that waits for another program to free the database.
inline const QString kAwaited = QStringLiteral("更新待ち");
// The bar's line while its count waits for the database.
inline const QString kBarAwaited = QStringLiteral("更新待ち：他のプログラムがデータベースを使用中です");
// A command that reads the history, asked for while another program holds the database.
inline const QString kDatabaseBusy =
    QStringLiteral("他のプログラムがデータベースを使用中です。\nしばらくしてから、もう一度お試しください。");

// "[ 5/06 07:08]": month, day, hour and minute of a run.
QString RunTimeStamp(qint64 time);
// The run list's entry of a run.
QString RunListEntry(qint64 time);
// The label of a point of the ratio graph: month and day.
QString GraphDateLabel(qint64 time);

// "正解率" of first replies, 0.0 without any.
QString RatioText(int correct, int wrong);
// "学習回数".
QString RunCountText(int runs);
// "総学習時間" of the answer seconds, whatever their sign.
QString StudyTimeText(qint64 seconds);
// "キー入力速度": keystrokes per minute of answering (seconds taken whatever their sign),
// 0 without any time.
QString KeySpeedText(int strokes, qint64 seconds);

QString RunQuestionListTitle(const QString &setName, qint64 runTime);
QString DeleteRunConfirmation(const QString &setName, const QString &runEntry, qint64 runTime);
QString DeleteAllRunsConfirmation(const QString &setName);

} // namespace LogPageTexts
