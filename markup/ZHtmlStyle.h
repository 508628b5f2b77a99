#pragma once

#include "markup/ZHtmlElement.h"

// One of the tags that add a character effect: s (strike-out), b, i or u.
class ZHtmlStyle : public ZHtmlElement
{
public:
    // kind is Strike, Bold, Italic or Underline.
    explicit ZHtmlStyle(Kind kind);

    void Dump() const override;
};
