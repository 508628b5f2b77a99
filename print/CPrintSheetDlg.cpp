/*
 * Previews and prints one question set as sheets laid out by a template. The constructor loads the
 * template and sets up an A4 printer, reading its metrics, then starts a page count in PageCounter
 * shortly after; the count's progress shows in a strip at the foot, and printing is enabled only
 * once it finishes. The preview paints one page at the chosen zoom through a SheetLayout built
 * from the template, the metrics and the questions, and printing walks the same layout page by
 * page onto the printer or an in-memory PDF. Changing the page setup, the template or the shuffle
 * order starts the count again.
 */
#include "print/CPrintSheetDlg.h"

#include "print/CPrintoptionDlg.h"
#include "print/CountProgressStrip.h"
#include "print/PainterCanvas.h"
#include "print/PreviewPageImage.h"
#include "print/PrintSetReader.h"
#include "platform/Trace.h"
#include "print/TemplateFiles.h"

#include "platform/ControlIds.h"
#include "platform/FileUtils.h"
#include "platform/SafeFileWriter.h"
#include "platform/ScreenRoom.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The seven zoom menu entries in order; OnCommand looks up a step with its id minus kZoom50.
constexpr int kZoomSteps[] = {50, 75, 100, 125, 150, 200, 300};
// Both scroll bars run from 0 to this value, and PlacePageImage reads a bar's value as a share of
// the page's overflow.
constexpr int kScrollRange = 100;
// Gap in pixels kept around the page image once it no longer fits the client area.
constexpr int kImageMargin = 20;
const QString kCaption = QStringLiteral("ZEL7");

// Converts a length in the layout's unit to millimetres; a point is 1/72 inch and a pica 1/6 inch,
// and an unknown unit comes back unchanged.
double ToMillimetres(double value, QPageLayout::Unit unit)
{
    switch (unit) {
    case QPageLayout::Millimeter: return value;
    case QPageLayout::Point: return value * 25.4 / 72.0;
    case QPageLayout::Inch: return value * 25.4;
    case QPageLayout::Pica: return value * 25.4 / 6.0;
    case QPageLayout::Didot: return value * 0.376;
    case QPageLayout::Cicero: return value * 4.512;
    }
    return value;
}

} // namespace

// qids_ is read from questions_ and order_ copies qids_; members start in declaration order, so
// this relies on questions_ being declared before qids_, and qids_ before order_.
CPrintSheetDlg::CPrintSheetDlg(PrintSet set, PrintFolders folders, PhonemeSymbolTable symbols,
                               PronounceDictionary *dictionary, QWidget *parent)
    : QDialog(parent)
    , questions_(std::move(set))
    , qids_(questions_.Qids())
    , order_(qids_)
    , setName_(questions_.Name())
    , folders_(std::move(folders))
    , symbols_(std::move(symbols))
    , items_(dictionary, &symbols_)
    , client_(new QWidget(this))
    , pageImage_(new PreviewPageImage(this, client_))
    , horizontal_(new QScrollBar(Qt::Horizontal, client_))
    , vertical_(new QScrollBar(Qt::Vertical, client_))
    , strip_(new CountProgressStrip(this))
{
    setWindowTitle(QStringLiteral("Print"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QMenuBar(this);
    BuildMenu(bar);
    layout->setMenuBar(bar);
    layout->addWidget(client_, 1);
    layout->addWidget(strip_);
    // The strip stays hidden until the count reports progress, and OnCountFinished hides it again.
    strip_->hide();
    connect(strip_, &CountProgressStrip::CancelClicked, this, &CPrintSheetDlg::OnCountCancelled);
    connect(&counter_, &PageCounter::Progressed, this, &CPrintSheetDlg::OnCountProgressed);
    connect(&counter_, &PageCounter::Finished, this, &CPrintSheetDlg::OnCountFinished);
    // The id lets ControlIds::Find reach the page image by kPageImageId.
    ControlIds::Assign(pageImage_, kPageImageId);
    for (QScrollBar *scroll : {horizontal_, vertical_}) {
        scroll->setRange(0, kScrollRange);
        scroll->setSingleStep(5);
        scroll->setPageStep(20);
        scroll->setFocusPolicy(Qt::NoFocus);
        connect(scroll, &QScrollBar::valueChanged, this, &CPrintSheetDlg::PlacePageImage);
    }
    // The filter takes the wheel on both the client area and the page image, and the client area's
    // resizes.
    client_->installEventFilter(this);
    pageImage_->installEventFilter(this);
    // Room is left for the window manager's frame, so that the count's progress along the
    // window's foot stays on a small screen.
    resize(QSize(800, 600).boundedTo(ScreenRoom(*this)));

    Trace(QStringLiteral("do printer initialization.\n"));
    // The template and the printer metrics must exist before SetZoom, which sizes the image from
    // metrics_.paperMm100; the count starts from the event loop after the constructor returns, and
    // the timer's context object means it never runs for a closed dialog.
    LoadTemplate();
    SetUpPrinter();
    // 80% is not one of the menu's steps; later steps of 10 keep it off them.
    SetZoom(80);
    QTimer::singleShot(100, this, &CPrintSheetDlg::CountPages);
}

CPrintSheetDlg::~CPrintSheetDlg() = default;

void CPrintSheetDlg::OpenForSet(const QString &databasePath, int sid, PrintFolders folders, PhonemeSymbolTable symbols,
                                PronounceDictionary *dictionary, QWidget *owner, int patienceMsec)
{
    std::optional<PrintSet> set = PrintSetReader::Read(databasePath, sid, owner, patienceMsec);
    // A set that cannot be read opens no dialog.
    if (!set)
        return;
    // The dialog is modal and lives on the stack until exec returns.
    CPrintSheetDlg dialog(std::move(*set), std::move(folders), std::move(symbols), dictionary, owner);
    dialog.exec();
}

void CPrintSheetDlg::BuildMenu(QMenuBar *bar)
{
    // Every action calls OnCommand with its id, so the zoom entries in the menu and the matching
    // ones on the bar lead to the same command.
    auto add = [this](QWidget *menu, int id, const QString &text) {
        auto *action = new QAction(text, menu);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        menu->addAction(action);
        return action;
    };
    QMenu *file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    add(file, kPageSetup, QStringLiteral("ページ設定(&S)..."));
    printAction_ = add(file, kPrint, QStringLiteral("印刷実行(&P)..."));
    // Printing needs the page count.
    printAction_->setEnabled(false);
    file->addSeparator();
    add(file, kExit, QStringLiteral("終了(&E)"));
    QMenu *zoom = bar->addMenu(QStringLiteral("表示倍率(&Z)"));
    // The ids kZoom50 to kZoom50 + 6 must run in sequence, matching kZoomSteps one for one.
    for (int i = 0; i < 7; ++i)
        add(zoom, kZoom50 + i, QStringLiteral("&%1: %2%").arg(i + 1).arg(kZoomSteps[i]));
    zoom->addSeparator();
    add(zoom, kZoomIn, QStringLiteral("&M: +10%"));
    add(zoom, kZoomOut, QStringLiteral("&R: -10% "));
    QMenu *order = bar->addMenu(QStringLiteral("並び順(&O)"));
    add(order, kShuffle, QStringLiteral("シャッフル(&R)"));
    add(order, kShuffleStop, QStringLiteral("シャッフル中止(&S)"));
    QMenu *settings = bar->addMenu(QStringLiteral("設定(&T)"));
    add(settings, kTemplateEditor, QStringLiteral("印刷項目の設定(&S)...\tF12"));
    // Actions added straight to the bar act as buttons beside the menus.
    add(bar, kZoomIn, QStringLiteral("【拡大 +10% (&M)】"));
    add(bar, kZoomOut, QStringLiteral("【縮小 -10% (&R)】"));
    add(bar, kPreviousPage, QStringLiteral("【前のページ(&B)】"));
    add(bar, kNextPage, QStringLiteral("【次のページ(&N)】"));
}

void CPrintSheetDlg::LoadTemplate()
{
    // The template is reset first, so a failed read leaves the default settings in place.
    template_ = PrintTemplate();
    const QString path = QDir(folders_.sheetTemplates).filePath(TemplateFiles::DefaultFileName());
    // With no file yet, LoadSaveTemplate is called with true and its failure reported as a write
    // failure; an existing file is read with false, and a failure keeps the defaults.
    if (!QFileInfo::exists(path)) {
        if (!template_.LoadSaveTemplate(path, true))
            QMessageBox::warning(this, kCaption,
                                 QStringLiteral("印刷テンプレート %1 を書き込めませんでした。").arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!template_.LoadSaveTemplate(path, false))
        QMessageBox::warning(this, kCaption,
                             QStringLiteral("印刷テンプレート %1 を読み込めませんでした。既定の設定で印刷します。")
                                 .arg(QDir::toNativeSeparators(path)));
}

void CPrintSheetDlg::SetUpPrinter()
{
    // A printer in HighResolution mode renders at the device's full resolution.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Where no printer is installed the pages go to a PDF file the learner names.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setPageOrientation(QPageLayout::Portrait);
    printer_->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    // With the full page, coordinates start at the paper's corner; the minimum margins read in
    // ReadPrinterMetrics tell where the device can actually print.
    printer_->setFullPage(true);
    ReadPrinterMetrics();
}

void CPrintSheetDlg::ReadPrinterMetrics()
{
    const QPageLayout layout = printer_->pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    // minimumMargins are given in the layout's own unit, which is why px converts through
    // ToMillimetres.
    const QMarginsF minimum = layout.minimumMargins();
    PageMetrics m;
    // Hundredths of a millimetre: A4 at 210 × 297 mm gives 21000 × 29700.
    m.paperMm100 = QSize(qRound(paper.width() * 100), qRound(paper.height() * 100));
    // One resolution serves both axes.
    m.dpiX = m.dpiY = printer_->resolution();
    m.paperPixels = printer_->paperRect(QPrinter::DevicePixel).size().toSize();
    m.marginsMm100 = QMargins(qRound(margins.left() * 100), qRound(margins.top() * 100),
                              qRound(margins.right() * 100), qRound(margins.bottom() * 100));
    // A margin of 5 mm at 600 dpi gives 5 × 600 / 25.4 = 118.1, rounded to 118 pixels.
    auto px = [&](double value) { return qRound(ToMillimetres(value, layout.units()) * m.dpiX / 25.4); };
    m.offsetLeft = px(minimum.left());
    m.offsetTop = px(minimum.top());
    m.unprintableRight = px(minimum.right());
    m.unprintableBottom = px(minimum.bottom());
    metrics_ = m;
    TracePrintf(" margins      : %4d, %4d, %4d, %4d [1/100 mm]\n", m.marginsMm100.left(),
                m.marginsMm100.top(), m.marginsMm100.right(), m.marginsMm100.bottom());
    TracePrintf(" PaperSize    : %d, %d [1/100 mm]\n", m.paperMm100.width(), m.paperMm100.height());
    TracePrintf(" PrinterResolution : %.0f, %.0f [dpi]\n", m.dpiX, m.dpiY);
    TracePrintf(" PaperSize         : %d, %d [px]\n", m.paperPixels.width(), m.paperPixels.height());
    TracePrintf(" printable : %d, %d [px]\n",
                m.paperPixels.width() - m.offsetLeft - m.unprintableRight,
                m.paperPixels.height() - m.offsetTop - m.unprintableBottom);
    TracePrintf(" margins(min) : %4d, %4d, %4d, %4d [px]\n", m.offsetLeft, m.offsetTop,
                m.unprintableRight, m.unprintableBottom);
}

QString CPrintSheetDlg::JobName() const
{
    // Used as the printer's document name and as the PDF title.
    return QStringLiteral("ZelPrint - ") + setName_;
}

std::unique_ptr<SheetLayout> CPrintSheetDlg::Layout()
{
    // A new layout is built on every call, so the template, metrics and order in force at that
    // moment take effect.
    return std::make_unique<SheetLayout>(template_, metrics_, questions_,
                                         items_);
}

RenderScale CPrintSheetDlg::PrinterScale() const
{
    // The second value is the vertical dpi over 96, so 600 dpi gives 6.25.
    return {metrics_.dpiX, metrics_.dpiY / 96.0, metrics_.dpiX};
}

void CPrintSheetDlg::OnCommand(int id)
{
    // The zoom ids are handled as a range before the switch.
    if (id >= kZoom50 && id < kZoom50 + 7) {
        SetZoom(kZoomSteps[id - kZoom50]);
        return;
    }
    switch (id) {
    case kPageSetup: OnPageSetup(); break;
    case kPrint: OnPrint(); break;
    case kExit: reject(); break;
    case kZoomIn: SetZoom(zoom_ + 10); break;
    case kZoomOut: SetZoom(zoom_ - 10); break;
    case kPreviousPage: TurnPage(-1); break;
    case kNextPage: TurnPage(1); break;
    // Each shuffle choice raises the counter to give a new order; stopping passes 0.
    case kShuffle: SetShuffle(shuffle_ + 1); break;
    case kShuffleStop: SetShuffle(0); break;
    case kTemplateEditor: OnTemplateEditor(); break;
    default: break;
    }
}

void CPrintSheetDlg::CountPages()
{
    // Printing stays off until the new count finishes.
    printAction_->setEnabled(false);
    // The count measures on the printer as its device, so page breaks follow the printer's
    // metrics, not the screen's.
    counter_.Start(Layout(), std::make_unique<PainterCanvas>(nullptr, printer_.get()), order_, PrinterScale());
}

void CPrintSheetDlg::OnCountProgressed(int placed, int total, int pages)
{
    // The product is taken in 64 bits so placed × 100 cannot overflow; 3 of 8 gives 37, and a
    // total of 0 reports 100.
    const int percent = total > 0 ? int(qint64(placed) * 100 / total) : 100;
    strip_->ShowProgress(QString::asprintf("ページ数を計算しています：%d %% [%d/%d]", percent, pageIndex_ + 1, pages),
                         placed, total);
    setWindowTitle(QString::asprintf("ページ数の計算中：%d %% [%d/%d]", percent, pageIndex_ + 1, pages));
    // The first page, and the page shown once it is laid out, appear as the count goes on.
    pageImage_->update();
}

void CPrintSheetDlg::OnCountFinished()
{
    strip_->hide();
    printAction_->setEnabled(true);
    // The count may have shrunk: with 4 pages the shown page index 6 becomes 3.
    pageIndex_ = qBound(0, pageIndex_, PageCount() - 1);
    UpdateTitle();
    pageImage_->update();
    ShowOversizeWarning();
}

void CPrintSheetDlg::OnCountCancelled()
{
    // Cancelling the count closes the whole dialog with result 0.
    done(0);
}

void CPrintSheetDlg::done(int result)
{
    // Exit, Escape and the strip's cancel all end through done, so the count is always stopped
    // before the dialog closes.
    counter_.Cancel();
    QDialog::done(result);
}

void CPrintSheetDlg::ShowOversizeWarning()
{
    const std::vector<int> &oversize = counter_.Table().oversizeQids;
    if (oversize.empty())
        return;
    QStringList numbers;
    for (int qid : oversize) {
        // Each oversize question is named by its 1-based place in the current order, the numbering
        // the learner sees on the sheets.
        auto it = std::find(order_.begin(), order_.end(), qid);
        numbers.append(QString::number(int(it - order_.begin()) + 1));
    }
    QMessageBox::warning(this, kCaption,
                         QStringLiteral("%1 番目の問題は用紙に収まらないため、はみ出した部分は印刷されません。")
                             .arg(numbers.join(QStringLiteral(", "))));
}

void CPrintSheetDlg::PaintPreview(QPainter &painter)
{
    const PageTable &pages = counter_.Table();
    // While the count has not reached this page, blank paper stands in; an empty set goes on to
    // render.
    if (pageIndex_ >= int(pages.firsts.size()) && !order_.empty()) {
        painter.fillRect(pageImage_->rect(), Qt::white); // blank paper until the page is laid out
        return;
    }
    // At zoom 80 the factor is 0.8 and the screen scale 76.8 pixels per inch.
    const double factor = zoom_ * 0.01;
    const RenderScale scale{96.0 * factor, factor, metrics_.dpiX};
    PageContext context;
    context.pageIndex = pageIndex_;
    context.pageCount = PageCount();
    context.setName = setName_;
    context.now = QDateTime::currentDateTime();
    context.layoutView = layoutView_;
    // firsts holds the index in order_ of each page's first card; before any page is known the
    // page starts at card 0.
    const int first = pages.firsts.empty() ? 0 : pages.firsts[pageIndex_];
    context.end = pages.PageEnd(pageIndex_);
    PainterCanvas canvas(&painter, pageImage_);
    const PageResult page = Layout()->RenderPage(canvas, order_, first, scale, context);
    TracePrintf("OnPaint(), page : %d, starts with : %d, n-printed : %d\n", pageIndex_, first, page.cardCount);
}

bool CPrintSheetDlg::PrintPages(QPrinter &printer, int fromPage, int toPage)
{
    printer.setDocName(JobName());
    printer.setFullPage(true);
    // PDF output goes through PrintPdf; a real printer is painted directly at its own resolution.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return PrintPdf(printer, fromPage, toPage);
    return RenderPages(printer, printer.resolution(), fromPage, toPage);
}

// The printer's own PDF output writes straight into the named file and never notices a
// write that failed: on a full disk it left a cut file in place of the old one and said it
// had printed. The pages are made in memory instead and the file written whole or not at all.
bool CPrintSheetDlg::PrintPdf(const QPrinter &printer, int fromPage, int toPage)
{
    const QString path = printer.outputFileName();
    if (path.isEmpty())
        return false;
    QBuffer pdf;
    // The writer lives only inside the block, so it is gone before the buffer's bytes are written
    // out; a render failure returns before anything reaches the file.
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(JobName());
        // Resolution and page layout are copied from the printer, so the PDF pages match what the
        // print dialog chose.
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        if (!RenderPages(writer, printer.resolution(), fromPage, toPage))
            return false;
    }
    return SafeFileWriter::WriteFile(path, pdf.data());
}

bool CPrintSheetDlg::RenderPages(QPagedPaintDevice &device, int resolution, int fromPage, int toPage)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double dpi = resolution;
    const RenderScale scale{dpi, dpi / 96.0, dpi};
    // A copy of the metrics takes the paper size from the device, whose page may differ from the
    // one metrics_ was read from.
    PageMetrics metrics = metrics_;
    const QRectF paper = device.pageLayout().fullRect(QPageLayout::Millimeter);
    metrics.paperMm100 = QSize(qRound(paper.width() * 100), qRound(paper.height() * 100));
    SheetLayout layout(template_, metrics, questions_, items_);
    PainterCanvas canvas(&painter, &device);
    PageContext measure;
    measure.measureOnly = true;
    int first = 0;
    // Pages before fromPage are only measured, to find the first card of fromPage: for fromPage 3
    // the card counts of pages 1 and 2 are added.
    for (int page = 1; page < fromPage && first < int(order_.size()); ++page)
        first += layout.RenderPage(canvas, order_, first, scale, measure).cardCount;
    PageContext context;
    context.pageCount = PageCount();
    context.setName = setName_;
    context.now = QDateTime::currentDateTime();
    for (int page = fromPage; page <= toPage; ++page) {
        // A new page is started only between pages, never before the first.
        if (page > fromPage && !device.newPage())
            return false;
        context.pageIndex = page - 1;
        first += layout.RenderPage(canvas, order_, first, scale, context).cardCount;
        // Printing stops once the cards run out, even when toPage is larger.
        if (first >= int(order_.size()))
            break;
    }
    return painter.end();
}

void CPrintSheetDlg::OnPrint()
{
    // The page count is needed for the print dialog's range.
    if (!PagesCounted())
        return;
    printer_->setDocName(JobName());
    // A PDF with no file name yet gets the set's name, or "ZelPrint" when it has none, in the
    // personal folder or else the home folder; a name chosen before is kept.
    if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty()) {
        QString folder;
        if (!GetSpecialFolderPath(kPersonalFolder, folder))
            folder = QDir::homePath();
        const QString name = setName_.isEmpty() ? QStringLiteral("ZelPrint") : setName_;
        printer_->setOutputFileName(QDir(folder).filePath(name + QStringLiteral(".pdf")));
    }
    QPrintDialog dialog(printer_.get(), this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintToFile);
    dialog.setMinMax(1, PageCount());
    dialog.setFromTo(1, PageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = 1;
    int to = PageCount();
    // A page range is clamped to the counted pages; the current page and a selection both print
    // the page shown.
    if (printer_->printRange() == QPrinter::PageRange) {
        from = qMax(1, printer_->fromPage());
        to = qMin(PageCount(), printer_->toPage());
    } else if (printer_->printRange() == QPrinter::CurrentPage || printer_->printRange() == QPrinter::Selection) {
        from = to = pageIndex_ + 1;
    }
    // The wait cursor is restored before any message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = PrintPages(*printer_, from, to);
    QApplication::restoreOverrideCursor();
    if (printed)
        return;
    if (printer_->outputFormat() == QPrinter::PdfFormat)
        QMessageBox::warning(this, kCaption,
                             QStringLiteral("PDF ファイル %1 を書き込めませんでした。ディスクの空き容量が足りないか、"
                                            "書き込みが許可されていない可能性があります。")
                                 .arg(QDir::toNativeSeparators(printer_->outputFileName())));
    else
        QMessageBox::warning(this, kCaption, QStringLiteral("印刷を開始できませんでした。"));
}

void CPrintSheetDlg::OnPageSetup()
{
    QPageSetupDialog dialog(printer_.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Full-page mode is set again after the dialog, then the metrics are re-read, the image
    // resized at the same zoom and the pages counted again.
    printer_->setFullPage(true);
    ReadPrinterMetrics();
    SetZoom(zoom_);
    CountPages();
}

void CPrintSheetDlg::OnTemplateEditor()
{
    // layoutView_ is passed to the preview's PageContext while the editor is open; the editor
    // hands edited templates to ApplyTemplate.
    layoutView_ = true;
    pageImage_->update();
    CPrintoptionDlg editor(folders_.sheetTemplates, template_, [this](const PrintTemplate &t) { ApplyTemplate(t); },
                           this);
    editor.exec();
    layoutView_ = false;
    pageImage_->update();
}

void CPrintSheetDlg::ApplyTemplate(const PrintTemplate &edited)
{
    template_ = edited;
    // The pages counted by the old template are not this one's, and a count under way would
    // lay the rest of the set out by the new one.
    CountPages();
}

void CPrintSheetDlg::SetZoom(int zoom)
{
    // Every zoom change, from the menu, the wheel or page setup, is clamped here.
    zoom_ = qBound(kMinZoom, zoom, kMaxZoom);
    const double factor = zoom_ * 0.01;
    // The page image is sized in screen pixels at 96 dpi: A4 at 80% gives 21000 × 0.8 × 96 / 2540
    // = 635 by 898.
    pageImage_->resize(qRound(metrics_.paperMm100.width() * factor * 96.0 / 2540.0),
                       qRound(metrics_.paperMm100.height() * factor * 96.0 / 2540.0));
    PlacePageImage();
    pageImage_->update();
    UpdateTitle();
}

void CPrintSheetDlg::TurnPage(int delta)
{
    pageIndex_ = qBound(0, pageIndex_ + delta, PageCount() - 1);
    UpdateTitle();
    pageImage_->update();
}

void CPrintSheetDlg::SetShuffle(int counter)
{
    shuffle_ = counter;
    order_ = SheetLayout::ShuffledOrder(qids_, shuffle_);
    // The shuffled cards may need more pages than the given order: count them again.
    CountPages();
}

void CPrintSheetDlg::PlacePageImage()
{
    const QSize area = client_->size();
    const QSize image = pageImage_->size();
    // A bar shows only when the image plus its margins overflows in that direction.
    const bool showVertical = area.height() < image.height() + 2 * kImageMargin;
    const bool showHorizontal = area.width() < image.width() + 2 * kImageMargin;
    const int barWidth = showVertical ? vertical_->sizeHint().width() : 0;
    const int barHeight = showHorizontal ? horizontal_->sizeHint().height() : 0;
    vertical_->setVisible(showVertical);
    horizontal_->setVisible(showHorizontal);
    vertical_->setGeometry(area.width() - barWidth, 0, barWidth, area.height() - barHeight);
    horizontal_->setGeometry(0, area.height() - barHeight, area.width() - barWidth, barHeight);
    const QSize client(area.width() - barWidth, area.height() - barHeight);
    auto place = [](int clientSize, int imageSize, int position) {
        if (clientSize >= imageSize + 2 * kImageMargin)
            return (clientSize - imageSize) / 2;
        // An image that fits is centred; otherwise the bar's value slides it, from the margin at 0
        // to the far margin at 100. With a client of 500 and an image of 635, a value of 50 gives
        // -175 × 50 / 100 + 20 = -67.
        return (clientSize - imageSize - 2 * kImageMargin) * position / kScrollRange + kImageMargin;
    };
    pageImage_->move(place(client.width(), image.width(), horizontal_->value()),
                     place(client.height(), image.height(), vertical_->value()));
}

void CPrintSheetDlg::UpdateTitle()
{
    setWindowTitle(SheetLayout::WindowTitle(setName_, pageIndex_, PageCount(), zoom_));
}

void CPrintSheetDlg::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageUp: TurnPage(-1); return;
    case Qt::Key_PageDown: TurnPage(1); return;
    case Qt::Key_F12: OnCommand(kTemplateEditor); return;
    default: QDialog::keyPressEvent(event);
    }
}

bool CPrintSheetDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // One wheel notch is 120, so smaller deltas, as from some touchpads, give 0 and do
        // nothing.
        const int notches = wheel->angleDelta().y() / 120;
        // Ctrl with the wheel zooms by 10% a notch; without it the wheel scrolls 10 of the bar's
        // 100 per notch, and wheeling up moves up.
        if (wheel->modifiers() & Qt::ControlModifier)
            SetZoom(zoom_ + 10 * notches);
        else
            vertical_->setValue(vertical_->value() - 10 * notches);
        // The wheel is consumed on both watched widgets, so it never reaches them.
        return true;
    }
    // The client area's size sets where the image and the bars go, so every resize places them
    // again.
    if (watched == client_ && event->type() == QEvent::Resize)
        PlacePageImage();
    return QDialog::eventFilter(watched, event);
}

void CPrintSheetDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    PlacePageImage();
}
