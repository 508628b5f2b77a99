#pragma once

#include <QString>

// Text values of the exchange file: "&", "<" and ">" written as entities, in that order, so
// that an "&lt;" already in the text is written "&amp;lt;" and reads back as it was.
// Quotes and apostrophes stand as they are: they never reach an attribute. The CR LF
// between lines stays as it is; a CR alone is written "&#13;" so that it reads back alone.
QString EscapeXmlText(const QString &text);

// Expat hands line ends over as LF alone; stored texts separate their lines with CR LF
// (an LF that already follows a CR, from "&#13;", is left as it is).
QString ToStoredLineEnds(const QString &text);
