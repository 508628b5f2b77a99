#pragma once

#include "app/options/COptionPage.h"
#include "app/options/WebDictRows.h"

class QTreeWidget;
struct WebDictEntry;

// The web dictionary page: a copy of the application's web dictionaries, edited in a list
// and written back only by OK of the dialog.
class COptionpageWebdic : public COptionPage
{
    Q_OBJECT

public:
    COptionpageWebdic(OptionDialogServices &services, QWidget *parent);

    void LoadRows();
    const WebDictRows &Rows() const { return rows_; }

private:
    void ShowRows(int selected);
    void ShowSelected();
    WebDictEntry ReadEditors() const;
    int SelectedRow() const;
    void OnAdd();
    void OnChange();
    void OnDelete();
    void OnMove(bool up);

    WebDictRows rows_;
    QTreeWidget *list_ = nullptr;
    bool updating_ = false;
};
