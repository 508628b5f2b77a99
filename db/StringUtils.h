#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Multi-valued fields of a question are stored joined by this separator.
inline const QString kListSeparator = QStringLiteral("\r\n");

// Every occurrence of from replaced by to, left to right; inserted text is not scanned again.
QString ReplaceAll(const QString &source, const QString &from, const QString &to);
int ReplaceAllInPlace(QString &text, const QString &from, const QString &to);

void JoinStrings(QString &out, const std::vector<QString> &items, const QString &separator);
void JoinNonEmptyInto(QString &out, const std::vector<QString> &items, const QString &separator);
QString JoinNonEmpty(const std::vector<QString> &items, const QString &separator);

// Clears out; the empty text gives no items, n separators give n + 1 items.
void SplitString(std::vector<QString> &out, const QString &text, const QString &separator);

// The part-of-speech tags of question texts ("%no", "%ve", ...) and their labels.
bool ExpandPartOfSpeechCodes(QString &text);
QString ExpandPartOfSpeechTags(const QString &text);
// The labels back into their tags ("【副詞】" into "%av"), for text typed over shown labels.
bool CollapsePartOfSpeechLabels(QString &text);
bool StripPartOfSpeechTags(QString &text);

// "2024-05-06(月) 07:08:09" in local time; "<未設定>" for 0.
bool FormatDateTimeTo(qint64 time, QString &out);
QString FormatDateTime(qint64 time);
