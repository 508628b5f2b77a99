/*
 * Wraps one Expat parser. The parser's user data points at this object, so the static callbacks
 * forward each event to the virtual handlers of the derived class. Blocks go to Parse in order,
 * with final set only on the last. After Parse returns 0, ErrorMessage, ErrorLine and WasStopped
 * read the parser's state.
 */
#include "editor/exchange/XmlHandlerBase.h"

#include <expat.h>

XmlHandlerBase::XmlHandlerBase() : parser_(XML_ParserCreate(nullptr))
{
    // Must be set before any Parse call, because the static callbacks cast this pointer back to
    // the handler.
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &XmlHandlerBase::StartElement, &XmlHandlerBase::EndElement);
    XML_SetCharacterDataHandler(parser_, &XmlHandlerBase::CharacterData);
}

XmlHandlerBase::~XmlHandlerBase()
{
    XML_ParserFree(parser_);
}

int XmlHandlerBase::Parse(const char *bytes, int length, bool final)
{
    // Any Expat error, including an abort from Stop, becomes 0.
    return XML_Parse(parser_, bytes, length, final ? 1 : 0) == XML_STATUS_ERROR ? 0 : 1;
}

QString XmlHandlerBase::ErrorMessage() const
{
    return QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser_)));
}

int XmlHandlerBase::ErrorLine() const
{
    return int(XML_GetCurrentLineNumber(parser_));
}

bool XmlHandlerBase::WasStopped() const
{
    // Stop leaves XML_ERROR_ABORTED as the error code, which separates a handler's stop from
    // malformed input.
    return XML_GetErrorCode(parser_) == XML_ERROR_ABORTED;
}

void XmlHandlerBase::OnStartElement(const char *, const char **) {}
void XmlHandlerBase::OnEndElement(const char *) {}
void XmlHandlerBase::OnCharacterData(const char *, int) {}

void XmlHandlerBase::Stop()
{
    // XML_FALSE makes the stop final rather than a resumable suspension.
    XML_StopParser(parser_, XML_FALSE);
}

int XmlHandlerBase::CurrentLine() const
{
    return int(XML_GetCurrentLineNumber(parser_));
}

void XmlHandlerBase::StartElement(void *self, const char *name, const char **attributes)
{
    static_cast<XmlHandlerBase *>(self)->OnStartElement(name, attributes);
}

void XmlHandlerBase::EndElement(void *self, const char *name)
{
    static_cast<XmlHandlerBase *>(self)->OnEndElement(name);
}

void XmlHandlerBase::CharacterData(void *self, const char *text, int length)
{
    static_cast<XmlHandlerBase *>(self)->OnCharacterData(text, length);
}
