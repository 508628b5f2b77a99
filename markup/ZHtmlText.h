#pragma once

#include "markup/ZHtmlElement.h"

#include <QString>

// A run of text between tags, as it stands in the question text ("\r\n" included).
class ZHtmlText : public ZHtmlElement
{
public:
    explicit ZHtmlText(const QString &text) : ZHtmlElement(Text), m_text(text) {}

    const QString &GetText() const { return m_text; }
    void Dump() const override;

private:
    QString m_text;
};
