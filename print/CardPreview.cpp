/*
 * Draws one side of a card template into a white widget, scaled so that the card fits the setting
 * page. SetCard stores what to draw and repaints. FitCard derives the scale from the card's size
 * and moves and sizes the widget to match, so it must run after a size change for items to land in
 * the right place. Each item goes through a PainterCanvas at its millimetre position times the
 * scale, with its font shrunk by the same factor.
 */
#include "print/CardPreview.h"

#include "print/PainterCanvas.h"
#include "print/PrintQuestion.h"
#include "platform/Trace.h"
#include "print/RegionItemText.h"

#include <QPainter>

namespace {

// The card's place on the setting page.
const QPoint kPreviewCorner(80, 135);
// Tenths of a point to pixels per millimetre: 25.4 / 96.
constexpr double kPointScale = 0.2645833333333333;

} // namespace

CardPreview::CardPreview(QWidget *parent)
    : QWidget(parent)
{
}

double CardPreview::ScaleFor(double width, double height)
{
    if (width <= 0 || height <= 0)
        return 1.0;
    // A 50 x 30 mm card has a ratio of 1.67, so it gets 5 px/mm and a 250 x 150 preview; a square
    // 50 mm card gets 4 px/mm. Sizes of zero or less fall back to 1.
    return width / height > 1.25 ? 250.0 / width : 200.0 / height;
}

void CardPreview::SetCard(const CardTemplate *card, CardTemplate::Side side, const PrintQuestion *question,
                          const RegionItemText *items)
{
    card_ = card;
    side_ = side;
    question_ = question;
    items_ = items;
    update();
}

void CardPreview::FitCard()
{
    if (!card_)
        return;
    scale_ = ScaleFor(card_->width, card_->height);
    setGeometry(QRect(kPreviewCorner, QSize(qRound(card_->width * scale_), qRound(card_->height * scale_))));
    update();
}

QString CardPreview::ItemLine(const CardItem &item, const PrintQuestion *question, const RegionItemText &items)
{
    // Without a question, or when the question gives the item no text, the item's name in angle
    // brackets takes its place, so no item is invisible.
    QString text = question ? items.Text(item.itemCode, item.text, *question) : QString();
    if (text.isEmpty())
        text = QStringLiteral("<") + RegionItemText::ItemName(item.itemCode) + QStringLiteral(">");
    return text;
}

void CardPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setClipRect(rect());
    // Without a card or item texts only the white background shows; a null question still draws
    // every item.
    if (!card_ || !items_)
        return;
    if (card_->printBorder) {
        painter.setPen(Qt::black);
        // Shrunk by one pixel so that the right and bottom edges fall inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    PainterCanvas canvas(&painter, this);
    const std::vector<CardItem> &items = card_->Items(side_);
    for (int i = 0; i < int(items.size()); ++i) {
        const CardItem &item = items[i];
        TracePrintf("%d : %d\n", i, item.itemCode);
        canvas.DrawText(qRound(item.x * scale_), qRound(item.y * scale_), ItemLine(item, question_, *items_),
                        item.font.Scaled(scale_ * kPointScale));
    }
}
