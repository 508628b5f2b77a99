#pragma once

#include "tests/support/WaitUntil.h"
#include "tools/QuestionContextMenuPort.h"
#include "tools/WebDictList.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The study program around the question tools, recording what they asked of it.
class FakeQuestionPort : public QuestionContextMenuPort
{
public:
    bool SpeechAvailable() const override { return speechAvailable; }
    void AutoSpeak(const QString &text) override { spoken << text; }
    void StopAllSounds() override { ++stops; }
    const WebDictList &WebDicts() const override { return dicts; }
    void OpenWebDict(const QString &word, int entry) override { opened.emplace_back(word, entry); }

    bool speechAvailable = true;
    QStringList spoken;
    int stops = 0;
    WebDictList dicts;
    std::vector<std::pair<QString, int>> opened;
};

// Runs action on a window once find() gives it, looking again every few milliseconds while
// the caller runs its own modal loop (about five seconds at most).
inline void WhenShown(std::function<QWidget *()> find, std::function<void(QWidget *)> action, int triesLeft = 500)
{
    QTimer::singleShot(10, [find, action, triesLeft] {
        if (QWidget *window = find(); window && window->isVisible())
            action(window);
        else if (triesLeft > 0)
            WhenShown(find, action, triesLeft - 1);
    });
}

// Acts on the next modal window of type T.
template <class T>
void OnNextModal(std::function<void(T *)> action)
{
    WhenShown([] { return qobject_cast<T *>(QApplication::activeModalWidget()); },
              [action](QWidget *window) { action(static_cast<T *>(window)); });
}

// Answers the next message box with OK, keeping its caption and text.
inline void AnswerNextMessage(std::shared_ptr<QStringList> seen)
{
    OnNextModal<QMessageBox>([seen](QMessageBox *box) {
        *seen << box->text();
        box->button(QMessageBox::Ok)->click();
    });
}

// The actions of a menu and of its submenus.
inline QList<QAction *> AllActions(QMenu *menu)
{
    QList<QAction *> actions;
    for (QAction *action : menu->actions()) {
        if (action->menu())
            actions << AllActions(action->menu());
        else
            actions << action;
    }
    return actions;
}

// Looks at the next popup menu, then chooses the item of that command in it (0: none).
inline void ChooseInNextPopup(int command, std::function<void(QMenu *)> inspect = {})
{
    WhenShown([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); },
              [command, inspect](QWidget *window) {
                  auto *menu = static_cast<QMenu *>(window);
                  if (inspect)
                      inspect(menu);
                  for (QAction *action : AllActions(menu)) {
                      if (command != 0 && action->data().toInt() == command) {
                          action->trigger();
                          break;
                      }
                  }
                  menu->close();
              });
}
