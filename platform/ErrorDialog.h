#pragma once

#include <QString>

class QWidget;

// Longest text a formatted message keeps; the rest is cut.
constexpr int kFormattedTextChars = 1023;

// A message box with the caption "ErrorDlg", the information icon and OK. The caller
// formats the text (SqlFormatArgs or QString::arg); beyond 1023 characters it is cut.
void ShowErrorDlg(QWidget *owner, const QString &text);
