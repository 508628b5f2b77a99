#pragma once

#include <QString>
#include <exception>
#include <string>

namespace sqliteplus {

// Base of the database layer's exceptions. what() names the class; Message() says why.
class SqliteException : public std::exception
{
public:
    explicit SqliteException(QString message) : message_(std::move(message)) {}
    const char *what() const noexcept override { return "SqliteException"; }
    const QString &Message() const { return message_; }

private:
    QString message_;
};

} // namespace sqliteplus
