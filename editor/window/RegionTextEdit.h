#pragma once

#include <QPlainTextEdit>
#include <functional>

// A multi-line text region of the editing pane. Every paste and drop (the keys, the middle
// button, the menu, a drag) passes the gate first: a text that may be very long is judged
// before the widget lays it out, which for megabytes would hold the window for minutes.
class RegionTextEdit : public QPlainTextEdit
{
public:
    // Given the text about to come in; true lets the widget take it, false keeps it out
    // (the gate has told the maker why, or taken the text in its own way).
    using PasteGate = std::function<bool(const QString &text)>;

    explicit RegionTextEdit(QWidget *parent = nullptr);
    void SetPasteGate(PasteGate gate) { gate_ = std::move(gate); }

protected:
    void insertFromMimeData(const QMimeData *source) override;

private:
    PasteGate gate_;
};
