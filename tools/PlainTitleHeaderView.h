#pragma once

#include <QHeaderView>

// A header whose titles are measured in the font they are drawn in. Qt measures header
// titles in bold, and Japanese titles then load a whole bold CJK face while a window is first
// laid out, though no title is drawn bold then. The bold faces have the regular ones' line
// height, so a header stands as high as before; widths set by the program stay as they are.
class PlainTitleHeaderView : public QHeaderView
{
public:
    explicit PlainTitleHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

    // One to put in place of header, set up as it was (clicks, highlights, moves, stretch,
    // alignment); the view's set...Header() call takes it.
    static PlainTitleHeaderView *Like(const QHeaderView &header);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
