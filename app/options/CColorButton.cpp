/*
 * Shows a colour swatch and offers a menu of the automatic colour or any picked colour. The colour
 * is kept as 0x00BBGGRR. Choices from the menu go through Choose, which stores the colour and
 * emits ColorChosen. Setting a colour through SetColorRef emits nothing.
 */
#include "app/options/CColorButton.h"

#include <QColorDialog>
#include <QMenu>
#include <QPixmap>

CColorButton::CColorButton(const QString &text, const QString &automaticText, int automaticColorRef, QWidget *parent)
    : QPushButton(text, parent)
{
    auto *menu = new QMenu(this);
    QPixmap swatch(16, 16);
    swatch.fill(FromColorRef(automaticColorRef));
    menu->addAction(QIcon(swatch), automaticText, this, [this, automaticColorRef] { Choose(automaticColorRef); });
    menu->addAction(QStringLiteral("その他の色(&M)..."), this, [this] {
        const QColor picked = QColorDialog::getColor(Color(), this, QStringLiteral("色の設定"));
        // An invalid colour, as returned on Cancel, leaves the colour unchanged.
        if (picked.isValid())
            Choose(ToColorRef(picked));
    });
    setMenu(menu);
    // Starts at the automatic colour without emitting ColorChosen.
    SetColorRef(automaticColorRef);
}

QColor CColorButton::FromColorRef(int colorRef)
{
    // Example: 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

int CColorButton::ToColorRef(const QColor &colour)
{
    return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

void CColorButton::SetColorRef(int colorRef)
{
    // The top byte is dropped, so ColorRef() always fits in 24 bits.
    colorRef_ = colorRef & 0xFFFFFF;
    QPixmap swatch(24, 14);
    swatch.fill(Color());
    setIcon(QIcon(swatch));
}

void CColorButton::Choose(int colorRef)
{
    SetColorRef(colorRef);
    // Emits the masked value, not the argument as given.
    emit ColorChosen(colorRef_);
}
