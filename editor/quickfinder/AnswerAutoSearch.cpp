/*
 * Debounces the answer edit: every text change restarts a single-shot timer, and only its timeout
 * passes the current text, cut to kMostCharacters, to the callback.
 */
#include "editor/quickfinder/AnswerAutoSearch.h"

#include <QLineEdit>

AnswerAutoSearch::AnswerAutoSearch(QLineEdit *answer, std::function<void(const QString &)> search)
    : QObject(answer), answer_(answer), search_(std::move(search))
{
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMsec);
    connect(answer_, &QLineEdit::textChanged, &timer_, qOverload<>(&QTimer::start));
    connect(&timer_, &QTimer::timeout, this, [this] { search_(answer_->text().left(kMostCharacters)); });
}
