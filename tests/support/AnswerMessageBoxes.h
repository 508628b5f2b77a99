#pragma once

#include "tests/support/WhenModalShown.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QStringList>

#include <functional>
#include <vector>

struct ShownMessage
{
    QString caption;
    QString text;
};

// Answers the next message boxes in turn with the buttons given, handing each to record
// before it is answered. A box without the button asked for is rejected.
inline void AnswerMessageBoxes(std::function<void(const ShownMessage &)> record,
                               std::vector<QMessageBox::StandardButton> answers)
{
    if (answers.empty())
        return;
    WhenModalShown<QMessageBox>([record, answers](QMessageBox *box) mutable {
        record({box->windowTitle(), box->text()});
        QAbstractButton *button = box->button(answers.front());
        answers.erase(answers.begin());
        AnswerMessageBoxes(record, answers);
        if (button)
            button->click();
        else
            box->reject();
    });
}

inline void AnswerMessageBoxes(std::vector<ShownMessage> *shown, std::vector<QMessageBox::StandardButton> answers)
{
    AnswerMessageBoxes([shown](const ShownMessage &message) { shown->push_back(message); }, std::move(answers));
}

// Records the boxes' texts only.
inline void AnswerMessageBoxes(QStringList *texts, std::vector<QMessageBox::StandardButton> answers)
{
    AnswerMessageBoxes([texts](const ShownMessage &message) { texts->append(message.text); }, std::move(answers));
}
