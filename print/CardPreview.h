#pragma once

#include "print/CardTemplate.h"

#include <QWidget>

class RegionItemText;
struct PrintQuestion;

// One card of the card tool drawn at a scale that fits the preview: the items of one side
// for one question, each on one line, or its item name in angle brackets where the
// question gives it no text.
class CardPreview : public QWidget
{
public:
    explicit CardPreview(QWidget *parent);

    // Pixels per millimetre: 250 / width for a card wider than 1.25 times its height,
    // else 200 / height.
    static double ScaleFor(double width, double height);

    // What is shown; question may be null (no question at the trackbar).
    void SetCard(const CardTemplate *card, CardTemplate::Side side, const PrintQuestion *question,
                 const RegionItemText *items);
    double Scale() const { return scale_; }

    // Moves and sizes the preview to the card at its scale.
    void FitCard();

    // The line an item shows.
    static QString ItemLine(const CardItem &item, const PrintQuestion *question, const RegionItemText &items);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CardTemplate *card_ = nullptr;
    CardTemplate::Side side_ = CardTemplate::Front;
    const PrintQuestion *question_ = nullptr;
    const RegionItemText *items_ = nullptr;
    double scale_ = 1.0;
};
