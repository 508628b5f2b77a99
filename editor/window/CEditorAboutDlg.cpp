/*
 * Shows the program's version and a link to the maker's site in a dialog that OK closes.
 */
#include "editor/window/CEditorAboutDlg.h"

#include "editor/window/CZelEditorApp.h"
#include "platform/CAboutDlg.h"
#include "platform/ControlIds.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CEditorAboutDlg::CEditorAboutDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ZelEditor のバージョン情報"));
    // Wide enough for the desktop to show the whole title beside its buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
    auto *layout = new QVBoxLayout(this);
    // The version text is CZelEditorApp::kVersion appended to the fixed prefix.
    auto *version = new QLabel(QStringLiteral("ZelEditor Version ") + CZelEditorApp::kVersion, this);
    ControlIds::Assign(version, 1045);
    layout->addWidget(version);
    // The address is HTML-escaped before it goes into the anchor. With external links on, a click
    // opens it in the desktop's browser instead of only emitting linkActivated.
    auto *link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(CAboutDlg::kMakerAddress.toHtmlEscaped()), this);
    link->setOpenExternalLinks(true);
    ControlIds::Assign(link, 1041);
    layout->addWidget(link);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
