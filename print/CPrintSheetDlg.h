#pragma once

#include "print/DatabaseQuestionSource.h"
#include "print/PageMetrics.h"
#include "print/PrintFolders.h"
#include "print/PrintTemplate.h"
#include "print/RegionItemText.h"
#include "print/SheetLayout.h"

#include "tools/PhonemeSymbolTable.h"

#include "db/sqliteplus/Statement.h"

#include <QDialog>
#include <memory>
#include <vector>

class QMenuBar;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QScrollBar;
class PronounceDictionary;

// The sheet printer: a preview of the current set laid out by the sheet template, with
// zoom, scrolling and page turning, printing through the printer or, where no printer
// exists, into a PDF file the learner names.
class CPrintSheetDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 252;
    static constexpr int kPageImageId = 1000;
    enum Command {
        kPageSetup = 134,
        kPrint = 199,
        kExit = 32827,
        kZoom50 = 137, // up to kZoom50 + 6: 300%
        kZoomIn = 152,
        kZoomOut = 153,
        kPreviousPage = 150,
        kNextPage = 151,
        kShuffle = 157,
        kShuffleStop = 158,
        kTemplateEditor = 255,
    };
    static constexpr int kMinZoom = 20;
    static constexpr int kMaxZoom = 500;

    // Questions that are empty are left out; the others print in the order given.
    CPrintSheetDlg(sqliteplus::StatementPtr handle, const std::vector<int> &qids, QString setName,
                   PrintFolders folders, PhonemeSymbolTable symbols, PronounceDictionary *dictionary,
                   QWidget *parent = nullptr);
    ~CPrintSheetDlg() override;

    void OnCommand(int id);

    // Lays every question out once, behind a progress window, and fills the page table.
    void CountPages();

    // Renders the pages fromPage to toPage (from 1) on the printer, laid out anew with its
    // own metrics; false when the printer could not be started. A printer set to PDF output
    // writes its file through the checked writer: false, the old file kept, when it could
    // not be written whole.
    bool PrintPages(QPrinter &printer, int fromPage, int toPage);

    // The template editor hands over what it applied.
    void ApplyTemplate(const PrintTemplate &edited);

    const PrintTemplate &Template() const { return template_; }
    const std::vector<int> &Qids() const { return qids_; }
    const std::vector<int> &Order() const { return order_; }
    const std::vector<int> &PageFirsts() const { return pages_.firsts; }
    int PageCount() const { return pages_.PageCount(); }
    int PageIndex() const { return pageIndex_; }
    int Zoom() const { return zoom_; }
    int ShuffleCounter() const { return shuffle_; }
    bool IsLayoutView() const { return layoutView_; }
    const PageMetrics &Metrics() const { return metrics_; }
    QString JobName() const;

    // Paints the current page on a preview painter (the page image calls it).
    void PaintPreview(QPainter &painter);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildMenu(QMenuBar *bar);
    void LoadTemplate();
    void SetUpPrinter();
    void ReadPrinterMetrics();
    void OnPageSetup();
    void OnPrint();
    void OnTemplateEditor();
    void SetZoom(int zoom);
    void TurnPage(int delta);
    void SetShuffle(int counter);
    void PlacePageImage();
    void UpdateTitle();
    void ShowOversizeWarning();
    bool PrintPdf(const QPrinter &printer, int fromPage, int toPage);
    bool RenderPages(QPagedPaintDevice &device, int resolution, int fromPage, int toPage);
    std::unique_ptr<SheetLayout> Layout();
    RenderScale PrinterScale() const;

    DatabaseQuestionSource questions_;
    std::vector<int> qids_;
    std::vector<int> order_;
    QString setName_;
    PrintFolders folders_;
    PhonemeSymbolTable symbols_;
    RegionItemText items_;
    PrintTemplate template_;
    std::unique_ptr<QPrinter> printer_;
    PageMetrics metrics_;
    PageTable pages_;
    int zoom_ = 100;
    int pageIndex_ = 0;
    int shuffle_ = 0;
    bool layoutView_ = false;
    bool counting_ = false;

    QWidget *client_;
    QWidget *pageImage_;
    QScrollBar *horizontal_;
    QScrollBar *vertical_;
};
