#pragma once

#include <QWidget>

class CExplorer1;
class CTabpageSelsectionHost;
class QTableWidget;

// The main dialog's first page: the properties of the current question set (its author,
// writer, question count, last update and creation) and its description.
class CTabpageSelsection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 242;
    static constexpr int kPropertyList = 1255;
    static constexpr int kNote = 1224;

    explicit CTabpageSelsection(CTabpageSelsectionHost &host, QWidget *parent = nullptr);

    // Reads the current set again and shows it.
    void ShowSectionProperties();

private:
    void AddRow(const QString &name, const QString &value);

    CTabpageSelsectionHost &host_;
    QTableWidget *properties_;
    CExplorer1 *note_;
};
