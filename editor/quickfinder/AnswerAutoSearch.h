#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QLineEdit;

// The editing pane's automatic search: once the answer has stayed unchanged for 100 ms,
// its text (at most 1024 characters) is handed on. Typing restarts the wait, so a word
// typed quickly is searched once.
class AnswerAutoSearch : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDelayMsec = 100;
    static constexpr int kMostCharacters = 1024;

    // Lives as long as the answer's edit, its parent.
    AnswerAutoSearch(QLineEdit *answer, std::function<void(const QString &)> search);

private:
    QLineEdit *answer_;
    std::function<void(const QString &)> search_;
    QTimer timer_;
};
