/*
 * Shows the shared question menu and turns what the learner picks into a Choice. The constructor
 * builds the fixed commands and an empty web dictionary submenu, which SetWebDictItems refills.
 * ExecMenu runs any menu modally, and ChoiceOf reads the picked action back. Every action stores
 * its command id as its data, and web dictionary actions also store their lookup as dynamic
 * properties; ChoiceOf tells the two apart by whether the entry property is present.
 */
#include "tools/QuestionContextMenuPopup.h"

namespace {

// The properties a web dictionary action keeps its look-up in.
constexpr char kEntryProperty[] = "zelWebDictEntry";
constexpr char kWordProperty[] = "zelWebDictWord";

QAction *AddCommand(QMenu &menu, const QString &text, int command)
{
    QAction *action = menu.addAction(text);
    // Action and ChoiceOf read the id back with toInt.
    action->setData(command);
    return action;
}

} // namespace

QuestionContextMenuPopup::QuestionContextMenuPopup(QWidget *parent)
    : menu_(parent)
{
    AddCommand(menu_, QStringLiteral("発音(&S)"), QuestionContextMenu::kSpeak);
    AddCommand(menu_, QStringLiteral("検索(&F)..."), QuestionContextMenu::kSearch);
    AddCommand(menu_, QStringLiteral("編集(&E)..."), QuestionContextMenu::kEdit);
    webDictMenu_ = menu_.addMenu(QStringLiteral("Web辞書で検索(&W)"));
    menu_.addSeparator();
    AddCommand(menu_, QStringLiteral("発音停止(&P)"), QuestionContextMenu::kStopSounds);
}

QAction *QuestionContextMenuPopup::Action(int command) const
{
    for (QAction *action : menu_.actions()) {
        // Only top-level actions are searched. The submenu's own action carries no data and is
        // excluded explicitly.
        if (action->data().toInt() == command && !action->menu())
            return action;
    }
    return nullptr;
}

void QuestionContextMenuPopup::SetWebDictItems(const std::vector<QuestionMenuWebItem> &items)
{
    // clear removes the earlier items before the new set is added.
    webDictMenu_->clear();
    AddWebDictItems(*webDictMenu_, items);
}

QuestionContextMenuPopup::Choice QuestionContextMenuPopup::Exec(const QPoint &globalPos)
{
    return ExecMenu(menu_, globalPos);
}

QuestionContextMenuPopup::Choice QuestionContextMenuPopup::ExecWebDictMenu(
    QWidget *parent, const std::vector<QuestionMenuWebItem> &items, const QPoint &globalPos)
{
    QMenu menu(parent);
    AddWebDictItems(menu, items);
    return ExecMenu(menu, globalPos);
}

QuestionContextMenuPopup::Choice QuestionContextMenuPopup::ExecMenu(QMenu &menu, const QPoint &globalPos)
{
    // An item may also be triggered without the pointer (by keyboard or by the
    // accessibility layer); the menu reports those through its signal only.
    QAction *triggered = nullptr;
    const QMetaObject::Connection connection =
        QObject::connect(&menu, &QMenu::triggered, [&triggered](QAction *action) { triggered = action; });
    QAction *chosen = menu.exec(globalPos);
    QObject::disconnect(connection);
    // When neither a return value nor a signal names an action, the result is an empty Choice with
    // command 0.
    return ChoiceOf(chosen ? chosen : triggered);
}

void QuestionContextMenuPopup::AddWebDictItems(QMenu &menu, const std::vector<QuestionMenuWebItem> &items)
{
    for (const QuestionMenuWebItem &item : items) {
        // A label is shown as it is: "&" in a word is no mnemonic.
        QAction *action = AddCommand(menu, QString(item.label).replace(u'&', QStringLiteral("&&")), item.command);
        action->setProperty(kEntryProperty, item.lookup.entry);
        action->setProperty(kWordProperty, item.lookup.word);
    }
}

QuestionContextMenuPopup::Choice QuestionContextMenuPopup::ChoiceOf(const QAction *action)
{
    Choice choice;
    if (!action)
        return choice;
    choice.command = action->data().toInt();
    const QVariant entry = action->property(kEntryProperty);
    // Only web dictionary actions carry the entry property, so a plain command comes back without
    // a lookup.
    if (entry.isValid())
        choice.lookup = WebDictLookup{entry.toInt(), action->property(kWordProperty).toString()};
    return choice;
}
