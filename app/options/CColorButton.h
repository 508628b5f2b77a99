#pragma once

#include <QColor>
#include <QPushButton>

// A button that shows a colour and lets the learner pick another from a menu: an
// automatic entry (its own colour) and "その他の色..." for any colour. The colour is kept
// as the options keep colours, 0x00BBGGRR.
class CColorButton : public QPushButton
{
    Q_OBJECT

public:
    CColorButton(const QString &text, const QString &automaticText, int automaticColorRef, QWidget *parent);

    static QColor FromColorRef(int colorRef);
    static int ToColorRef(const QColor &colour);

    int ColorRef() const { return colorRef_; }
    QColor Color() const { return FromColorRef(colorRef_); }
    void SetColorRef(int colorRef);

signals:
    // The learner picked a colour.
    void ColorChosen(int colorRef);

private:
    void Choose(int colorRef);

    int colorRef_ = 0;
};
