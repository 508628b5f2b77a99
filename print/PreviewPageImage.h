#pragma once

#include <QWidget>

class CPrintSheetDlg;

// The page image of the sheet printer's preview: the current page at the zoom.
class PreviewPageImage : public QWidget
{
public:
    PreviewPageImage(CPrintSheetDlg *sheet, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CPrintSheetDlg *sheet_;
};
