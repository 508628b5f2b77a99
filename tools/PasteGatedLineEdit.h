#pragma once

#include <QLineEdit>
#include <functional>

// A one-line text field whose paste by the keys or the middle button and drop pass a gate
// first, as in PasteGatedTextEdit: the widget would lay a long text out whole, or cut it to
// what it holds and have the cut text stored as the value. QLineEdit::paste is not virtual:
// the menus' paste commands call PasteThroughGate in its place.
class PasteGatedLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Given the text about to come in; true lets the widget take it, false keeps it out.
    using PasteGate = std::function<bool(const QString &text)>;

    explicit PasteGatedLineEdit(QWidget *parent = nullptr);
    void SetPasteGate(PasteGate gate) { gate_ = std::move(gate); }
    // The context menu's paste, through the gate.
    void PasteThroughGate();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool Admits(const QString &text) const { return !gate_ || gate_(text); }

    PasteGate gate_;
};
