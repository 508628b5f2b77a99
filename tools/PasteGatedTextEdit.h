#pragma once

#include <QPlainTextEdit>
#include <functional>

// A multi-line text field whose every paste and drop (the keys, the middle button, the menu,
// a drag) passes a gate first: a text that may be very long is judged (FieldPaste) before the
// widget lays it out, which for megabytes would hold the window for minutes.
class PasteGatedTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    // Given the text about to come in; true lets the widget take it, false keeps it out
    // (the gate has told the learner why, or taken the text in its own way).
    using PasteGate = std::function<bool(const QString &text)>;

    explicit PasteGatedTextEdit(QWidget *parent = nullptr);
    void SetPasteGate(PasteGate gate) { gate_ = std::move(gate); }

protected:
    void insertFromMimeData(const QMimeData *source) override;

private:
    PasteGate gate_;
};
