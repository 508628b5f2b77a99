#pragma once

#include "db/sqliteplus/Statement.h"
#include "editor/wizard/WizardRow.h"

#include <QString>
#include <functional>
#include <vector>

// The last step of the section wizard: a new question set (of the editor's kind) in the
// root folder with one question per row, all in one transaction.
class SectionWizardWriter
{
public:
    // Receives the share of rows written, in whole percent, once per percent.
    using Progress = std::function<void(int percent)>;

    explicit SectionWizardWriter(sqliteplus::StatementPtr handle);

    // Makes the set under name (made free in the root folder); its id, or -1 with nothing
    // written and ErrorText telling why ("問題集の追加に失敗しました" when the database
    // failed).
    int Write(const QString &name, const std::vector<WizardRow> &rows, const Progress &progress = {});
    const QString &ErrorText() const { return error_; }

private:
    int WriteRows(const QString &name, const std::vector<WizardRow> &rows, const Progress &progress);

    sqliteplus::StatementPtr handle_;
    QString error_;
};
