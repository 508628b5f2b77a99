#pragma once

#include "print/PageCounter.h"
#include "print/PageMetrics.h"
#include "print/PrintFolders.h"
#include "print/PrintSet.h"
#include "print/PrintTemplate.h"
#include "print/RegionItemText.h"
#include "print/SheetLayout.h"

#include "tools/PhonemeSymbolTable.h"

#include "db/LockPatience.h"

#include <QDialog>
#include <memory>
#include <vector>

class CountProgressStrip;
class QAction;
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

    // The set's questions print in its order.
    CPrintSheetDlg(PrintSet set, PrintFolders folders, PhonemeSymbolTable symbols, PronounceDictionary *dictionary,
                   QWidget *parent = nullptr);
    ~CPrintSheetDlg() override;

    // Reads the set sid of the database (PrintSetReader: waiting off the window's thread up
    // to patienceMsec) and opens the sheet printer on it; once told why, nothing opens
    // when it could not be read.
    static void OpenForSet(const QString &databasePath, int sid, PrintFolders folders, PhonemeSymbolTable symbols,
                           PronounceDictionary *dictionary, QWidget *owner, int patienceMsec = kWritePatienceMsec);

    void OnCommand(int id);

    // Starts laying every question out once to fill the page table, anew when a count is
    // under way. The count goes on in slices while the window works, its progress at the
    // window's foot; the first page shows as soon as it is laid out.
    void CountPages();
    // Every page has been counted.
    bool PagesCounted() const { return counter_.IsComplete(); }
    bool IsCounting() const { return counter_.IsCounting(); }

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
    // The pages laid out so far.
    const std::vector<int> &PageFirsts() const { return counter_.Table().firsts; }
    int PageCount() const { return counter_.Table().PageCount(); }
    int PageIndex() const { return pageIndex_; }
    int Zoom() const { return zoom_; }
    int ShuffleCounter() const { return shuffle_; }
    bool IsLayoutView() const { return layoutView_; }
    const PageMetrics &Metrics() const { return metrics_; }
    QString JobName() const;

    // Paints the current page on a preview painter (the page image calls it).
    void PaintPreview(QPainter &painter);

    // Closing the window in any way stops the count.
    void done(int result) override;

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
    void OnCountProgressed(int placed, int total, int pages);
    void OnCountFinished();
    void OnCountCancelled();
    void ShowOversizeWarning();
    bool PrintPdf(const QPrinter &printer, int fromPage, int toPage);
    bool RenderPages(QPagedPaintDevice &device, int resolution, int fromPage, int toPage);
    std::unique_ptr<SheetLayout> Layout();
    RenderScale PrinterScale() const;

    PrintSet questions_;
    std::vector<int> qids_;
    std::vector<int> order_;
    QString setName_;
    PrintFolders folders_;
    PhonemeSymbolTable symbols_;
    RegionItemText items_;
    PrintTemplate template_;
    std::unique_ptr<QPrinter> printer_;
    PageMetrics metrics_;
    int zoom_ = 100;
    int pageIndex_ = 0;
    int shuffle_ = 0;
    bool layoutView_ = false;
    // Declared after what its layout refers to, so that it ends first.
    PageCounter counter_;

    QWidget *client_;
    QWidget *pageImage_;
    QScrollBar *horizontal_;
    QScrollBar *vertical_;
    CountProgressStrip *strip_;
    QAction *printAction_ = nullptr;
};
