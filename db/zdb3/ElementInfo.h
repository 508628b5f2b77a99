#pragma once

#include "db/zdb3/ElementInfoIntProperty.h"
#include "db/zdb3/ElementInfoStringProperty.h"

namespace zdb3 {

// The descriptive row of a folder or question set in element_info. The texts and times
// are read the first time they are asked for.
class ElementInfo
{
public:
    ElementInfo(StatementPtr handle, int eid);

    int GetEid() const { return eid_; }

    QString GetAuthor() const;
    QString GetWriter() const;
    QString GetDescription() const;
    qint64 GetCtime() const;
    qint64 GetUtime() const;

    // Setters change only the object until Save.
    void SetAuthor(const QString &text) { author_.SetString(text); }
    void SetWriter(const QString &text) { writer_.SetString(text); }
    void SetDescription(const QString &text) { description_.SetString(text); }
    void SetCtime(qint64 time) { ctime_.SetInt(time); }
    void SetUtime(qint64 time) { utime_.SetInt(time); }

    // Writes author, writer, description, ctime and utime in that order, stopping at the
    // first failure (callers hold the transaction).
    bool Save();

    // Read each time: the name is no property (it is renamed directly in the table).
    // The empty text when the element has none.
    QString GetName() const;

private:
    StatementPtr handle_;
    int eid_;
    mutable ElementInfoStringProperty author_{QStringLiteral("author")};
    mutable ElementInfoStringProperty writer_{QStringLiteral("writer")};
    mutable ElementInfoStringProperty description_{QStringLiteral("description")};
    mutable ElementInfoIntProperty ctime_{QStringLiteral("ctime")};
    mutable ElementInfoIntProperty utime_{QStringLiteral("utime")};
};

} // namespace zdb3
