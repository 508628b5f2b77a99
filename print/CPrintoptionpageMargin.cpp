/*
 * Builds the template editor's header and footer page and moves its six band strings between the
 * line edits and a working template that the page only points to. Exchange(true) fills the edits
 * from the template and Exchange(false) writes them back. The font and colour buttons write the
 * edits back first, then hand the template's single band font to the chooser.
 */
#include "print/CPrintoptionpageMargin.h"

#include "print/PrintFontChooser.h"
#include "print/PrintTemplate.h"

#include "platform/ControlIds.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CPrintoptionpageMargin::CPrintoptionpageMargin(PrintTemplate *working, QWidget *parent)
    : QWidget(parent)
    , working_(working)
{
    ControlIds::Assign(this, kPageId);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("左"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("中央"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("右"), this), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("ヘッダー"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("フッター"), this), 2, 0);
    for (int i = 0; i < 6; ++i) {
        edits_[i] = new QLineEdit(this);
        ControlIds::Assign(edits_[i], kFirstEditId + i);
        // i / 3 picks the row and i % 3 the column, so entries 0 to 2 form the header row and 3 to
        // 5 the footer row; i = 4 lands at row 2, column 2, the centre footer.
        grid->addWidget(edits_[i], 1 + i / 3, 1 + i % 3);
    }
    auto *font = new QPushButton(QStringLiteral("フォント(&M)"), this);
    auto *color = new QPushButton(QStringLiteral("色..."), this);
    ControlIds::Assign(font, kFontId);
    grid->addWidget(font, 3, 1);
    grid->addWidget(color, 3, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("%p: ページ番号\n%P: ページ総数\n%S: 問題集名\n%D: 印刷日時\n%T: 印刷時刻"),
                               this),
                    4, 1, 1, 3);
    grid->setRowStretch(5, 1);
    connect(font, &QPushButton::clicked, this, [this] {
        Exchange(false);
        PrintFontChooser::ChooseFont(this, working_->bandFont);
    });
    connect(color, &QPushButton::clicked, this, [this] {
        Exchange(false);
        PrintFontChooser::ChooseColor(this, working_->bandFont);
    });
}

void CPrintoptionpageMargin::Exchange(bool toControls)
{
    for (int i = 0; i < 6; ++i) {
        if (toControls)
            edits_[i]->setText(working_->bands[i]);
        else
            working_->bands[i] = edits_[i]->text();
    }
}
