/*
 * Shows the current section's properties in a read-only two-column table, with its HTML note
 * below. ShowSectionProperties rebuilds the table on every call. It loads the element info through
 * the host's handle and context, fills the rows through AddRow and then writes the note.
 */
#include "planning/selsection/CTabpageSelsection.h"

#include "db/StringUtils.h"
#include "db/zdb3/RowLoading.h"
#include "planning/selsection/CTabpageSelsectionHost.h"
#include "platform/CExplorer1.h"
#include "platform/ControlIds.h"
#include "platform/HtmlNoteView.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

CTabpageSelsection::CTabpageSelsection(CTabpageSelsectionHost &host, QWidget *parent)
    : QWidget(parent), host_(host), properties_(new QTableWidget(0, 2, this)), note_(new CExplorer1(this))
{
    // The page and its two controls get fixed control ids.
    ControlIds::Assign(this, kDialogId);
    ControlIds::Assign(properties_, kPropertyList);
    ControlIds::Assign(note_, kNote);

    properties_->setHorizontalHeaderLabels({QStringLiteral("属性"), QStringLiteral("値")});
    properties_->setColumnWidth(0, 150);
    properties_->setColumnWidth(1, 200);
    properties_->horizontalHeader()->setStretchLastSection(true);
    properties_->verticalHeader()->hide();
    properties_->setShowGrid(true);
    properties_->setSelectionBehavior(QAbstractItemView::SelectRows);
    properties_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows can be selected one at a time but never edited.
    properties_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(properties_);
    // The note takes all the height the table leaves over.
    layout->addWidget(note_, 1);
}

void CTabpageSelsection::ShowSectionProperties()
{
    // Clearing first keeps a second call from appending below the old rows.
    properties_->setRowCount(0);
    const zdb3::ElementInfo info = zdb3::LoadElementInfo(host_.Handle(), host_.Context().sid);
    AddRow(QStringLiteral("著作権者"), info.GetAuthor());
    AddRow(QStringLiteral("問題入力者"), info.GetWriter());
    AddRow(QStringLiteral("問題数"), QString::number(host_.QuestionCount()));
    AddRow(QStringLiteral("最終更新日"), FormatDateTime(info.GetUtime()));
    AddRow(QStringLiteral("作成日"), FormatDateTime(info.GetCtime()));
    WriteHtmlNote(*note_, host_.NoteFilePath(), info.GetDescription());
}

void CTabpageSelsection::AddRow(const QString &name, const QString &value)
{
    // Appends below the last row, so rows keep the order of the calls.
    const int row = properties_->rowCount();
    properties_->insertRow(row);
    properties_->setItem(row, 0, new QTableWidgetItem(name));
    properties_->setItem(row, 1, new QTableWidgetItem(value));
}
