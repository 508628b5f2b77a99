#pragma once

#include "db/zdb3/Property.h"

#include <variant>
#include <vector>

namespace zdb3 {

// A multi-valued text column of question (question texts, answers, hints, description
// lines, pronunciations): the items are stored joined by "\r\n".
class QuestionListProperty : public Property
{
public:
    explicit QuestionListProperty(QString column) : Property(std::move(column)) {}

    bool IsLoaded() const override { return !std::holds_alternative<std::monostate>(value_); }

    // Replaces the items by the split of the stored text (none when no row came).
    bool Load(const StatementPtr &handle, int id) override;
    // Writes nothing while never loaded or set: there is nothing to write back.
    bool Save(const StatementPtr &handle, int id) override;

    const std::vector<QString> &GetList(const StatementPtr &handle, int id);
    // Item index, or the empty text when there is no such item (a negative index included).
    QString GetListItem(const StatementPtr &handle, int id, int index);
    int GetListCount(const StatementPtr &handle, int id);

    // Sets item index, growing the list with empty items up to it; nothing is saved.
    // A negative index changes nothing and gives false.
    bool SetListItem(const StatementPtr &handle, int id, int index, const QString &text);
    // Replaces the whole list; nothing is saved.
    void SetItems(const StatementPtr &handle, int id, const std::vector<QString> &items);

    // Stores items read together with the rest of their row, as if this column had been loaded.
    void SetLoadedText(const QString &text);

private:
    // The items, split from the loaded text the first time they are needed as a list or
    // changed: items and counts are read from the text directly, so a set read whole does
    // not pay for lists nobody looks at.
    std::vector<QString> &Items();

    std::variant<std::monostate, QString, std::vector<QString>> value_;
};

} // namespace zdb3
