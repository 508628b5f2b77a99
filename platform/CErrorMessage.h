#pragma once

#include <QString>

// The application's error box: a message above every window of the program, with the
// object's caption ("Error!") and OK.
class CErrorMessage
{
public:
    void Show(const QString &text);

    const QString &Text() const { return text_; }
    const QString &Caption() const { return caption_; }
    void SetCaption(const QString &caption) { caption_ = caption; }

private:
    QString text_;
    QString caption_ = QStringLiteral("Error!");
};
