#pragma once

#include <QByteArray>
#include <QString>

struct XML_ParserStruct;

// Owns an Expat parser and turns its callbacks into virtual operations. The parser takes
// no encoding override: the document's own declaration decides. Texts reach the handlers
// as UTF-8; no external entity or document type file is ever read.
class XmlHandlerBase
{
public:
    XmlHandlerBase();
    virtual ~XmlHandlerBase();
    XmlHandlerBase(const XmlHandlerBase &) = delete;
    XmlHandlerBase &operator=(const XmlHandlerBase &) = delete;

    // Hands a block to the parser, with final set on the last one; 0 on a parse error
    // (or when a handler stopped the parse, see Stop).
    int Parse(const char *bytes, int length, bool final);

    // Expat's message for its error, and the line it reports (counted from 1).
    QString ErrorMessage() const;
    int ErrorLine() const;
    // True when the parse ended because a handler called Stop.
    bool WasStopped() const;

protected:
    virtual void OnStartElement(const char *name, const char **attributes);
    virtual void OnEndElement(const char *name);
    virtual void OnCharacterData(const char *text, int length);

    // Ends the parse from inside a handler: the running Parse returns 0.
    void Stop();
    int CurrentLine() const;

private:
    static void StartElement(void *self, const char *name, const char **attributes);
    static void EndElement(void *self, const char *name);
    static void CharacterData(void *self, const char *text, int length);

    XML_ParserStruct *parser_;
};
