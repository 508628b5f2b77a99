#pragma once

#include <QMdiSubWindow>
#include <memory>

class CZelEditorDoc;
class CZelEditorView;

// The window of one view on a question set. Its title shows the set's name, its stored
// rows (with the selected ones when more than one is selected), the window's number when
// it is not the first on the document, and "*" while the set has unsaved edits.
class CChildFrame : public QMdiSubWindow
{
    Q_OBJECT

public:
    // Smaller, the grid and the editing pane would not show a row and its fields together.
    static constexpr QSize kLeastSize{650, 500};

    CChildFrame(std::shared_ptr<CZelEditorDoc> doc, int windowNumber, QWidget *parent = nullptr);

    CZelEditorView *View() const { return view_; }
    CZelEditorDoc &Document() const;
    int WindowNumber() const { return windowNumber_; }
    // Closed and waiting to be deleted: no longer one of the frame's windows.
    bool IsClosing() const { return closing_; }
    // Closes at once, neither asking to save nor trimming the set's rows: the set is gone.
    void Discard();
    void OnUpdateFrameTitle();
    // The child's text cut after 10 characters for the window list.
    QString ShortTitle() const;

    // The title of a set: "%s [%d]" or "%s [%d/%d]" with the selected rows.
    static QString FrameTitle(const QString &name, int storedRows, int selectedRows, int windowNumber, bool modified);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    CZelEditorView *view_;
    int windowNumber_;
    QString shownName_;
    bool closing_ = false;
    bool discarding_ = false;
};
