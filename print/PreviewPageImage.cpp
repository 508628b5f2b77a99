/*
 * A widget without focus whose painting is left to the sheet dialog: each paint event hands
 * PaintPreview a painter with text antialiasing on.
 */
#include "print/PreviewPageImage.h"

#include "print/CPrintSheetDlg.h"

#include <QPainter>

PreviewPageImage::PreviewPageImage(CPrintSheetDlg *sheet, QWidget *parent)
    : QWidget(parent)
    , sheet_(sheet)
{
    setFocusPolicy(Qt::NoFocus);
}

void PreviewPageImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    sheet_->PaintPreview(painter);
}
