/*
 * Opens Qt's font and colour dialogs on a template's font and copies the learner's choice back
 * into it. A cancelled dialog changes nothing. The face is shown through its platform substitute,
 * but the stored Windows face name is kept unless another family is picked.
 */
#include "print/PrintFontChooser.h"

#include "platform/Trace.h"

#include "platform/FontSubstitution.h"

#include <QColorDialog>
#include <QFontDialog>

bool PrintFontChooser::ChooseFont(QWidget *owner, PrintFont &font)
{
    QFont start(FontSubstitution::Resolve(font.faceName));
    // Below 10 tenths, which is under one point, the dialog keeps QFont's own default size.
    if (font.size >= 10)
        start.setPointSize(font.size / 10);
    start.setBold(font.weight >= PrintFont::kBold);
    start.setItalic(font.italic);
    start.setUnderline(font.underline);
    start.setStrikeOut(font.strikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start, owner, QStringLiteral("フォント"));
    if (!ok)
        return false;
    // The face keeps its Windows name while the learner kept its substitute.
    if (chosen.family() != FontSubstitution::Resolve(font.faceName))
        font.faceName = chosen.family().left(PrintFont::kMaxFaceLength);
    // Converts points back to tenths: 10.5 pt becomes 105.
    font.size = qRound(chosen.pointSizeF() * 10);
    font.weight = chosen.bold() ? PrintFont::kBold : PrintFont::kNormal;
    font.italic = chosen.italic();
    font.underline = chosen.underline();
    font.strikeOut = chosen.strikeOut();
    TracePrintf("font-size : %d\n", font.size);
    return true;
}

bool PrintFontChooser::ChooseColor(QWidget *owner, PrintFont &font)
{
    // Unpacks 0x00BBGGRR with red in the low byte, so 0x0000FF starts the dialog at pure red.
    const QColor start(font.color & 0xFF, (font.color >> 8) & 0xFF, (font.color >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, owner, QStringLiteral("文字の色"));
    if (!chosen.isValid())
        return false;
    // Packs the colour back in the same byte order; the alpha of the choice is dropped.
    font.color = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    return true;
}
