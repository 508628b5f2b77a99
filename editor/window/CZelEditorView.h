#pragma once

#include "editor/document/QuestionRegions.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class CZelEditorDoc;
class QuestionGridModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabBar;
class QTableView;
class QTimer;
class QToolButton;

// The form of one window on a question set: the grid of its rows at the top and the
// editing pane of the selected question below. Every change of a region is stored at
// once in the document's edited questions; nothing reaches the database before a save.
class CZelEditorView : public QWidget
{
    Q_OBJECT

public:
    CZelEditorView(std::shared_ptr<CZelEditorDoc> doc, QWidget *parent = nullptr);
    ~CZelEditorView() override;

    CZelEditorDoc &Document() const { return *doc_; }
    const std::shared_ptr<CZelEditorDoc> &SharedDocument() const { return doc_; }
    QTableView *Grid() const { return grid_; }

    int GetSelectedRow() const;
    int GetSelectedQid() const;
    std::vector<int> GetSelectedRows() const;
    int GetSelectedCount() const;
    void SelectRow(int row);

    void ShowQuestion();
    // Whether the pane waits for another program to free the database before it shows the
    // selected question.
    bool WaitsForDatabase() const { return waitsForDatabase_; }
    static const QString kDatabaseWaitNote;
    void InsertRowCommand();
    void DeleteRowsCommand();
    void SaveCommand();
    void CopyRowsCommand();
    void PasteRowsCommand();
    void SortCommand(int column);
    // This set to a file; a file into the folder holding this set.
    void ExportCommand();
    void ImportCommand();
    void ShowTabPage(int page);
    // What Alt and the key does from any control of a set's window, the grid too: H shows
    // the hint page, D the description page. Empty outside a set's window and for other keys.
    static std::function<void()> AccessKeyAction(QWidget *focus, int key);
    void OpenWebDictionary(int list);
    void PlayVoiceFile(int region);
    void ChooseVoiceFile(int region);
    // Types the snippet into the region that had the focus last; false when there is none.
    bool InsertSnippet(const QString &snippet);
    int PatternRegion() const { return patternRegion_; }
    int ItemIndex() const { return itemIndex_; }

signals:
    // The number of selected rows changed, or the document's title.
    void TitleMayHaveChanged();
    void FunctionKeyHint(bool shiftHeld);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void LayoutPane();
    QList<int> DefaultSplit(int height) const;
    void ConnectRegions();
    void OnDocumentChanged(QObject *sender, int hint);
    void OnSelectionChanged();
    // After a region's change notification: stores the region when its text changed.
    void StoreRegion(int region);
    // Stores text as the region's value; false, the maker told, when it is past the limit.
    bool StoreText(int region, const QString &text);
    // A region whose text would make its field too long to keep gets the stored text back.
    void RefuseRegionText(int region, QuestionRegions::StoreOutcome outcome);
    // Judges a paste or drop into the region: true lets the widget take it.
    bool AdmitPaste(int region, const QString &pasted);
    // Stores text as the region's value and shows the region anew.
    void EnterText(int region, const QString &text);
    // Shows the region's field of the selected question anew.
    void ShowStoredRegion(int region);
    // The text a region stands for: its own, or the head of the value it cannot show whole
    // (what reads it takes at most the first 1024 characters).
    QString RegionValue(int region) const;
    bool IsHeadOnly(int region) const { return headOnly_.count(region) != 0; }
    void AddLineIfLast();
    void SetDocumentModified();
    void MoveRow(int step);
    void StepItem(int step);
    void SetRegionsEnabled(bool enabled);
    // The regions empty and locked behind the note, until the retry shows the question.
    void ShowDatabaseWait();
    // The question the pane shows: the edited one, else the one read for it.
    std::shared_ptr<zdb3::Question> ShownQuestion() const;
    void ApplyInputMethod(int region);
    // Shows the region's field of the question, whole or, when that would be slow to lay out,
    // a head of it read-only behind a note.
    void ShowRegionText(int region, const zdb3::Question &question);
    QString RegionContent(int region) const;
    QWidget *Region(int region) const;
    void ShowRegionMenu(int region, const QPoint &globalPos);
    bool ClearHeadOnlyRegion(QObject *watched, QKeyEvent *event);
    bool HandleKey(QObject *watched, QKeyEvent *event);

    std::shared_ptr<CZelEditorDoc> doc_;
    // Null until built: the grid's event filter runs while the rest is still being made.
    QuestionGridModel *model_ = nullptr;
    QSplitter *splitter_ = nullptr;
    QTableView *grid_ = nullptr;
    QWidget *pane_ = nullptr;
    bool splitChosen_ = false; // by the maker, now or in an earlier run
    std::map<int, QWidget *> regions_;
    std::map<int, QWidget *> controls_;
    QLabel *itemLabel_ = nullptr;
    QComboBox *answerDicts_ = nullptr;
    QComboBox *questionDicts_ = nullptr;
    QTabBar *tabs_ = nullptr;
    QuestionRegions::ItemsShown itemsShown_;
    // Each region's text as last shown or stored: a change notification whose text equals
    // it is no edit (an input method notifies at every event, though the text stays).
    std::map<int, QString> shownTexts_;
    std::set<int> headOnly_; // regions showing a head of a value too long to lay out (in
                             // shownTexts_ without the note)
    // Read whole as the pane showed it: an edit starts from it, so that a region stored
    // while another program holds the database reads nothing.
    std::shared_ptr<zdb3::Question> shownQuestion_;
    bool waitsForDatabase_ = false;
    QTimer *databaseRetry_ = nullptr;
    int itemIndex_ = 0;
    int shownRow_ = -1;
    bool showing_ = false;
    int patternRegion_ = 0;
};
