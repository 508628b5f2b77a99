#pragma once

#include "print/PrintFont.h"

#include <QString>
#include <vector>

// One item of a flash card's side: what it shows and where, in millimetres from the
// card's corner.
struct CardItem
{
    int itemCode = 0;
    QString text; // the given text of item code 2
    PrintFont font = PrintFont::Default(120);
    double x = 0.0;
    double y = 0.0;
    double lineHeightScale = 1.0;
    int width = 100;

    bool operator==(const CardItem &) const = default;
};

// A flash card layout: the items of its front and back and its size. Kept as an ini file,
// section "Templete".
class CardTemplate
{
public:
    static constexpr int kMaxItems = 100;
    static constexpr const char *kSection = "Templete";
    static constexpr double kMinWidth = 50.0;
    static constexpr double kMaxWidth = 200.0;
    static constexpr double kMinHeight = 20.0;
    static constexpr double kMaxHeight = 200.0;

    enum Side { Front, Back };

    // The defaults of a file without keys: no items, 50 x 30 mm.
    CardTemplate();

    // The template the card tool starts with: question texts and hints on the front,
    // answers on the back, 11 pt "ＭＳ ゴシック".
    static CardTemplate BuiltIn();

    // Reading a file that exists but cannot be read or is not text keeps this template
    // whole and gives false; writing gives false when the file could not be written.
    bool Load(const QString &path);
    bool Save(const QString &path) const;

    std::vector<CardItem> &Items(Side side) { return side == Front ? front : back; }
    const std::vector<CardItem> &Items(Side side) const { return side == Front ? front : back; }

    std::vector<CardItem> front;
    std::vector<CardItem> back;
    QString name;
    double width = 50.0;
    double height = 30.0;
    bool printBorder = false;

    bool operator==(const CardTemplate &) const = default;
};
