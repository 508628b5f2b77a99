/*
 * Sizes header sections by their titles in the font the titles are drawn in, and builds a header
 * that copies an existing one's settings so that it can take that header's place.
 */
#include "tools/PlainTitleHeaderView.h"

#include <QIcon>
#include <QStyle>
#include <QStyleOptionHeader>

PlainTitleHeaderView::PlainTitleHeaderView(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
}

PlainTitleHeaderView *PlainTitleHeaderView::Like(const QHeaderView &header)
{
    auto *plain = new PlainTitleHeaderView(header.orientation(), header.parentWidget());
    plain->setSectionsClickable(header.sectionsClickable());
    plain->setHighlightSections(header.highlightSections());
    plain->setSectionsMovable(header.sectionsMovable());
    plain->setStretchLastSection(header.stretchLastSection());
    plain->setDefaultAlignment(header.defaultAlignment());
    return plain;
}

QSize PlainTitleHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    ensurePolished();
    // A size that the model gives for the section is used as it stands, without measuring the
    // title.
    const QVariant fixed = model()->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
    if (fixed.isValid())
        return fixed.toSize();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    const QVariant titleFont = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    // The title's FontRole font when the model gives one, else the header's own font; the title is
    // not made bold here.
    option.fontMetrics = QFontMetrics(titleFont.canConvert<QFont>() ? titleFont.value<QFont>() : font());
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    option.icon = model()->headerData(logicalIndex, orientation(), Qt::DecorationRole).value<QIcon>();
    // Room for a sort arrow is kept on every section while indicators are shown, so a section's
    // width does not change as sorting moves between columns.
    if (isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}
