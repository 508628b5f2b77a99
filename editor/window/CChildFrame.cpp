#include "editor/window/CChildFrame.h"

#include "db/ReadSnapshot.h"
#include "db/zdb3/RowLoading.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"

#include <QCloseEvent>
#include <QMenu>
#include <QStyle>

CChildFrame::CChildFrame(std::shared_ptr<CZelEditorDoc> doc, int windowNumber, QWidget *parent)
    : QMdiSubWindow(parent), view_(new CZelEditorView(std::move(doc), this)), windowNumber_(windowNumber)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view_);
    setMinimumSize(kLeastSize);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileIcon));
    // Ctrl+W opens the section wizard here: a set's window closes with Ctrl+F4 alone.
    if (QMenu *menu = systemMenu())
        for (QAction *action : menu->actions())
            if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
                action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(view_, &CZelEditorView::TitleMayHaveChanged, this, &CChildFrame::OnUpdateFrameTitle);
    OnUpdateFrameTitle();
}

CZelEditorDoc &CChildFrame::Document() const
{
    return view_->Document();
}

QString CChildFrame::FrameTitle(const QString &name, int storedRows, int selectedRows, int windowNumber, bool modified)
{
    QString title = selectedRows > 1 ? QStringLiteral("%1 [%2/%3]").arg(name, QString::number(selectedRows), QString::number(storedRows))
                                     : QStringLiteral("%1 [%2]").arg(name, QString::number(storedRows));
    if (windowNumber > 0)
        title = QStringLiteral("%1:%2").arg(title, QString::number(windowNumber));
    if (modified)
        title += QStringLiteral("*");
    return title;
}

void CChildFrame::OnUpdateFrameTitle()
{
    CZelEditorDoc &doc = Document();
    // The title follows every selection and edit: while another program holds the database
    // it keeps the name it showed (the last part of the set's path before any).
    if (const ReadSnapshot snapshot(*doc.Handle()->GetConnection(), kReadPatienceMsec); snapshot.Taken())
        shownName_ = zdb3::LoadElementInfo(doc.Handle(), doc.sid).GetName();
    else if (shownName_.isEmpty())
        shownName_ = doc.GetPathName().section(u'/', -1);
    setWindowTitle(FrameTitle(shownName_, doc.StoredRowCount(), view_->GetSelectedCount(), windowNumber_, doc.IsModified()));
    if (CZelEditorApp *app = CZelEditorApp::Instance())
        app->UpdateMainTitle();
}

QString CChildFrame::ShortTitle() const
{
    const QString text = windowTitle();
    return text.size() > 10 ? text.left(10) + QStringLiteral("...") : text;
}

void CChildFrame::Discard()
{
    discarding_ = true;
    close();
}

void CChildFrame::closeEvent(QCloseEvent *event)
{
    const std::shared_ptr<CZelEditorDoc> doc = view_->SharedDocument();
    // Only the last window on a set asks to save and trims its empty rows.
    if (!discarding_ && doc.use_count() <= 2) {
        if (!doc->SaveModified()) {
            event->ignore();
            return;
        }
        doc->OnCloseDocument();
    }
    closing_ = true;
    QMdiSubWindow::closeEvent(event);
}
