#pragma once

#include "editor/quickfinder/PdicEntryLookup.h"
#include "editor/quickfinder/QuickFinderSearch.h"

#include <QWidget>
#include <map>
#include <memory>

class CEditorSettings;
class DdePdicInstallation;
class QuickFinderHost;
class QCheckBox;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QTableWidget;

// The quick finder: the questions of the whole database whose answer begins with the
// typed text, found while the maker types. The bar shows; QuickFinderSearch finds.
class CQuickFinderBar : public QWidget
{
    Q_OBJECT

public:
    enum Column { kColumnId, kColumnAnswer, kColumnQuestion, kColumnHint, kColumnDescription, kColumnCount };

    CQuickFinderBar(CEditorSettings &settings, const QString &databasePath, QuickFinderHost &host,
                    QWidget *parent = nullptr);
    ~CQuickFinderBar() override;

    void StartSearchThread();
    // A full search: the list is emptied, PDIC's entries come first, and the worker gets
    // the text; false for an empty text.
    bool Search(const QString &text);
    // The PDIC part of a search: its entries are added to the list, under the ids -1 to -10.
    bool FindInPdic(const QString &text);
    // The automatic search: the text goes into the search box and is searched only while
    // "auto-search" is on; else false.
    bool SearchFor(const QString &text);
    // The answer region of every set window that becomes active searches by itself.
    void FollowAnswersOf(QMdiArea *area);

    // A few result rows high: the docked bar leaves the set's grid and pane their room.
    QSize sizeHint() const override;

    QTableWidget *ResultList() const { return results_; }
    static const QString kDatabaseBusyText;
    QuickFinderSearch &Searcher() { return search_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    // The search button: with Shift held, PDIC alone is asked.
    void OnSearchButton();
    void AddPdicRows(const std::vector<PdicEntry> &entries);
    void ApplyInputMethod();
    void OnFound(quint64 generation, const QString &text, const QList<QuickFinderRow> &rows);
    void StoreColumnWidths();
    void AttachAutoSearch(QWidget *window);
    // A double click on a result: that question goes into the selected row of the active set.
    void OnResultActivate(int row);
    // A right click on a result: the sets that hold that question, to open one.
    void ShowSetsMenu(const QPoint &pos);
    // Says that another program holds the database, which a result's command reads.
    void TellDatabaseBusy();

    CEditorSettings &settings_;
    QuickFinderHost &host_;
    QuickFinderSearch search_;
    std::unique_ptr<DdePdicInstallation> pdicInstallation_;
    // The entries of the last PDIC look-up under their row ids -1 to -10.
    std::map<int, PdicEntry> pdicEntries_;
    QString pdicFailure_; // why the last look-up reached no dictionary
    QCheckBox *autoSearch_;
    QLineEdit *text_;
    QPushButton *searchButton_;
    QTableWidget *results_;
};
