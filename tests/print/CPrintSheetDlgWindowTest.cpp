/*
 * Drives the print-sheet dialog on a test database. While a large set's pages are counted in
 * slices, the first page is drawn, progress and Cancel are shown, and the window stays usable.
 * After counting, the tests cover page keys, zoom limits, shuffle, PDF output, a full disk and
 * template editing with F12. SheetFixture creates the database and its two template folders and
 * opens the dialog shown. DarkPixels measures drawn text, and RunTool runs pdfinfo and pdftotext
 * and returns their standard output.
 */
#include "print/CPrintSheetDlg.h"

#include "PrintDatabase.h"
#include "tests/support/FullDisk.h"
#include "tests/support/WaitForSignals.h"
#include "tests/support/WhenModalShown.h"

#include "print/CPrintoptionDlg.h"
#include "print/CPrintoptionpageMargin.h"
#include "print/CountProgressStrip.h"

#include "platform/ControlIds.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Waits at most 30 seconds. If the tool cannot start, the output is empty and the checks on it
// fail.
QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct SheetFixture
{
    // The two folders are created up front because the dialog writes a default template into
    // print-config when none exists.
    explicit SheetFixture(int count)
        : db(count)
    {
        QDir().mkpath(db.Folder(QStringLiteral("print-config")));
        QDir().mkpath(db.Folder(QStringLiteral("print-card-config")));
    }

    // Uses EXPECT rather than ASSERT because a gtest ASSERT can only be used in a function
    // returning void. The dialog is shown so that visibility checks and grab work.
    std::unique_ptr<CPrintSheetDlg> Open()
    {
        PrintSet set;
        EXPECT_TRUE(set.ReadQuestions(db.handle, db.qids, QStringLiteral("基本")));
        auto dialog = std::make_unique<CPrintSheetDlg>(
            std::move(set),
            PrintFolders{db.Folder(QStringLiteral("print-config")), db.Folder(QStringLiteral("print-card-config"))},
            PhonemeSymbolTable(), nullptr);
        dialog->show();
        return dialog;
    }

    PrintDatabase db;
};

// Pixels of the widget drawn darker than light grey: text on the page.
int DarkPixels(QWidget *widget)
{
    // grab renders the widget as it is now, and a gray value below 128 counts as dark.
    const QImage image = widget->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
}

} // namespace

TEST(CPrintSheetDlgWindowTest, BigSetShowsItsFirstPageAndProgressWhileCountingAndCancelStopsIt)
{
    SheetFixture f(20000);
    ASSERT_TRUE(f.db.IsReady());
    auto dialog = f.Open();
    // The count's first report comes with the first page laid out; the wait returns before
    // the count's next slice.
    QSignalSpy titles(dialog.get(), &QWidget::windowTitleChanged);
    // The first title change is the count's first report, so the checks below see the dialog
    // between slices.
    ASSERT_TRUE(WaitForSignals(titles, 1));
    ASSERT_EQ(dialog->PageFirsts().size(), 1u);
    EXPECT_TRUE(dialog->IsCounting());
    EXPECT_FALSE(dialog->PagesCounted());

    auto *message = ControlIds::FindAs<QLabel>(dialog.get(), CountProgressStrip::kMessageId);
    auto *bar = ControlIds::FindAs<QProgressBar>(dialog.get(), CountProgressStrip::kProgressBarId);
    auto *cancel = ControlIds::FindAs<QPushButton>(dialog.get(), CountProgressStrip::kCancelId);
    ASSERT_TRUE(message && bar && cancel);
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(bar->isVisible());
    // Shows 0 % and part [1/1] at the first report.
    EXPECT_EQ(message->text(), QStringLiteral("ページ数を計算しています：0 % [1/1]"));
    QWidget *image = ControlIds::Find(dialog.get(), CPrintSheetDlg::kPageImageId);
    // More than 500 dark pixels means the page's text was really drawn.
    EXPECT_GT(DarkPixels(image), 500) << "the first page is drawn while the rest are counted";

    // The window goes on working while the count does, and the bar moves.
    QTRY_VERIFY(dialog->PageFirsts().size() >= 2);
    // Page Down already moves to the second page while the count goes on.
    QTest::keyClick(dialog.get(), Qt::Key_PageDown);
    EXPECT_EQ(dialog->PageIndex(), 1);
    QTRY_VERIFY(bar->value() > 0);

    ASSERT_FALSE(dialog->PagesCounted()) << "the count of 20000 questions should take seconds";
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Cancel closes the dialog with result 0 and stops the count.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_FALSE(dialog->IsCounting());
    const size_t pages = dialog->PageFirsts().size();
    // Any queued count slice would run here; an unchanged page list shows that none was left
    // pending.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->PageFirsts().size(), pages) << "no page is laid out after the cancel";
    EXPECT_FALSE(dialog->PagesCounted());
}

TEST(CPrintSheetDlgWindowTest, OpensOnTheQuestionsWithTextAndCountsItsPages)
{
    SheetFixture f(100);
    ASSERT_TRUE(f.db.IsReady());
    auto dialog = f.Open();
    EXPECT_EQ(dialog->Qids().size(), 100u) << "the empty question is left out";
    EXPECT_TRUE(QFile::exists(f.db.Folder(QStringLiteral("print-config/default.ini"))))
        << "a missing default template is written";
    QTRY_VERIFY(dialog->PagesCounted());
    const int pages = dialog->PageCount();
    EXPECT_GT(pages, 1);
    // The title holds the set name, the page as (1/N) and the zoom, 80 percent when the dialog
    // opens.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("印刷ツール - 基本 - (1/%1) [80%]").arg(pages));
    EXPECT_NE(ControlIds::Find(dialog.get(), CPrintSheetDlg::kPageImageId), nullptr);
    EXPECT_FALSE(ControlIds::Find(dialog.get(), CountProgressStrip::kMessageId)->isVisible())
        << "the progress goes once the pages are counted";

    QTest::keyClick(dialog.get(), Qt::Key_PageDown);
    EXPECT_EQ(dialog->PageIndex(), 1);
    QTest::keyClick(dialog.get(), Qt::Key_PageUp);
    // A second Page Up at the first page stays at index 0.
    QTest::keyClick(dialog.get(), Qt::Key_PageUp);
    EXPECT_EQ(dialog->PageIndex(), 0);
    // Two commands more than there are pages still end on the last page, index pages - 1.
    for (int i = 0; i < pages + 2; ++i)
        dialog->OnCommand(CPrintSheetDlg::kNextPage);
    EXPECT_EQ(dialog->PageIndex(), pages - 1);
}

TEST(CPrintSheetDlgWindowTest, ZoomStaysBetweenTwentyAndFiveHundred)
{
    SheetFixture f(3);
    auto dialog = f.Open();
    dialog->OnCommand(CPrintSheetDlg::kZoom50 + 6);
    EXPECT_EQ(dialog->Zoom(), 300);
    // 25 steps in stop at 500, and 60 steps out stop at 20.
    for (int i = 0; i < 25; ++i)
        dialog->OnCommand(CPrintSheetDlg::kZoomIn);
    EXPECT_EQ(dialog->Zoom(), 500);
    for (int i = 0; i < 60; ++i)
        dialog->OnCommand(CPrintSheetDlg::kZoomOut);
    EXPECT_EQ(dialog->Zoom(), 20);

    QWidget *image = ControlIds::Find(dialog.get(), CPrintSheetDlg::kPageImageId);
    const QPointF at(10, 10);
    // A vertical delta of 240 with Control held is two wheel notches of 120; starting from 20 they
    // bring the zoom to 40.
    QWheelEvent up(at, image->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(image, &up);
    EXPECT_EQ(dialog->Zoom(), 40);
    // A4 is 21000 by 29700 hundredths of a millimetre. At zoom 0.4 and 96 pixels per 2540
    // hundredths, the width is 21000 × 0.4 × 96 / 2540 ≈ 317.5, which rounds to 317, and the
    // height is ≈ 449.0, which rounds to 449.
    EXPECT_EQ(image->size(), QSize(qRound(21000 * 0.4 * 96 / 2540), qRound(29700 * 0.4 * 96 / 2540)));
}

TEST(CPrintSheetDlgWindowTest, ShuffleReordersTheSameWayForACounterAndCountsAgain)
{
    SheetFixture f(30);
    auto dialog = f.Open();
    QTRY_VERIFY(dialog->PagesCounted());
    const std::vector<int> given = dialog->Order();
    dialog->OnCommand(CPrintSheetDlg::kShuffle);
    const std::vector<int> once = dialog->Order();
    dialog->OnCommand(CPrintSheetDlg::kShuffle);
    const std::vector<int> twice = dialog->Order();
    EXPECT_NE(once, given);
    EXPECT_NE(twice, once);
    // Two shuffles give the same order as ShuffledOrder applied to the original with counter 2, so
    // each shuffle follows from a counter rather than fresh randomness.
    EXPECT_EQ(twice, SheetLayout::ShuffledOrder(given, 2));
    // After a shuffle the pages are laid out again, so the list of page starts is not empty.
    EXPECT_FALSE(dialog->PageFirsts().empty());
    // kShuffleStop brings back the order the set came in.
    dialog->OnCommand(CPrintSheetDlg::kShuffleStop);
    EXPECT_EQ(dialog->Order(), given);
}

TEST(CPrintSheetDlgWindowTest, PrintedPdfCarriesTheJobNameTextsAndPositions)
{
    SheetFixture f(60);
    auto dialog = f.Open();
    QTRY_VERIFY(dialog->PagesCounted());
    const QString pdf = f.db.Folder(QStringLiteral("sheet.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Pages are numbered from 1, so this prints every page.
    ASSERT_TRUE(dialog->PrintPages(printer, 1, dialog->PageCount()));

    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo must report the dialog's page count and a title made of the tool name and the set
    // name.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(dialog->PageCount()))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+ZelPrint - 基本\\n")))) << info.toStdString();

    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("暗記シート")));
    EXPECT_TRUE(text.contains(QStringLiteral("1. Question 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("60. 答え 60")));
    // The footer "- n/N -" must appear on both the first and the last page.
    EXPECT_TRUE(text.contains(QStringLiteral("- 1/%1 -").arg(dialog->PageCount())));
    EXPECT_TRUE(text.contains(QStringLiteral("- %1/%1 -").arg(dialog->PageCount())));

    // The title's left edge lies 10 mm (28.35 points) from the paper's corner.
    const QString boxes = RunTool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                               QStringLiteral("1"), pdf, QStringLiteral("-")});
    // In pdftotext's -bbox output, this captures the xMin and yMin of the title word on page 1, in
    // points.
    const QRegularExpressionMatch title =
        QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>暗記シート<")).match(boxes);
    ASSERT_TRUE(title.hasMatch()) << boxes.left(2000).toStdString();
    EXPECT_NEAR(title.captured(1).toDouble(), 28.35, 1.5);
    // The vertical check allows 3 points, against 1.5 horizontally.
    EXPECT_NEAR(title.captured(2).toDouble(), 28.35, 3.0);
}

TEST(CPrintSheetDlgWindowTest, PdfThatCannotBeWrittenWholeFailsAndKeepsTheOldFile)
{
    SheetFixture f(60);
    auto dialog = f.Open();
    QTRY_VERIFY(dialog->PagesCounted());
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("sheet.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(dialog->PrintPages(printer, 1, dialog->PageCount()));
    // The first print must have made a real PDF, starting with the "%PDF" header, before the
    // full-disk runs.
    ASSERT_TRUE(FullDiskFileBytes(pdf).startsWith("%PDF"));

    // The same print is run through ExpectFileKeptOnFullDisk with the earlier PDF in place,
    // labelled "sheet PDF".
    ExpectFileKeptOnFullDisk(pdf, [&] { return dialog->PrintPages(printer, 1, dialog->PageCount()); }, "sheet PDF");
    // Where there was none, none appears.
    QFile::remove(pdf);
    ExpectFileKeptOnFullDisk(pdf, [&] { return dialog->PrintPages(printer, 1, 1); }, "new sheet PDF");
}

TEST(CPrintSheetDlgWindowTest, F12EditsTheTemplateInTheLayoutViewAndOkCountsAgain)
{
    SheetFixture f(5);
    auto dialog = f.Open();
    QTRY_VERIFY(dialog->PagesCounted());
    bool layoutViewWhileOpen = false;
    // The handler runs once the template editor is shown modally. It records whether the sheet is
    // in layout view at that moment, types a header into the first margin field and accepts.
    WhenModalShown<CPrintoptionDlg>([&](CPrintoptionDlg *editor) {
        layoutViewWhileOpen = dialog->IsLayoutView();
        QWidget *margins = ControlIds::Find(editor, CPrintoptionpageMargin::kPageId);
        ControlIds::FindAs<QLineEdit>(margins, CPrintoptionpageMargin::kFirstEditId)->setText(QStringLiteral("%S の暗記"));
        editor->accept();
    });
    // F12 opens the template editor over the sheet.
    QTest::keyClick(dialog.get(), Qt::Key_F12);
    EXPECT_TRUE(layoutViewWhileOpen);
    // Once the editor closes, layout view ends and the accepted header is both in the dialog's
    // template and saved in default.ini.
    EXPECT_FALSE(dialog->IsLayoutView());
    EXPECT_EQ(dialog->Template().bands[PrintTemplate::LeftHeader], QStringLiteral("%S の暗記"));
    PrintTemplate saved;
    ASSERT_TRUE(saved.LoadSaveTemplate(f.db.Folder(QStringLiteral("print-config/default.ini")), false));
    EXPECT_EQ(saved.bands[PrintTemplate::LeftHeader], QStringLiteral("%S の暗記"));
}
