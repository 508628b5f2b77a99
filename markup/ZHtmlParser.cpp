#include "markup/ZHtmlParser.h"

#include "markup/ZHtmlParseContext.h"

#include <QChar>
#include <boost/spirit/home/x3.hpp>

namespace x3 = boost::spirit::x3;

namespace {

using Iterator = const char16_t *;

// What the grammar's actions reach through the parse context.
struct ParseState
{
    ZHtmlParseContext *context;
    int nesting = 0;
};
struct parse_state_tag;

ParseState &StateOf(const auto &ctx)
{
    return *x3::get<parse_state_tag>(ctx);
}

// White space as the wide-character classification of the C library on the system the
// texts were written on: every Unicode space (U+3000 included), whatever the locale.
bool IsMarkupSpace(char16_t c)
{
    return QChar(c).isSpace();
}

template <char16_t Wanted>
bool Is(char16_t c)
{
    return c == Wanted;
}

template <char16_t... Excluded>
bool NoneOf(char16_t c)
{
    return ((c != Excluded) && ...);
}

template <char16_t... Excluded>
bool NoneOfNorSpace(char16_t c)
{
    return NoneOf<Excluded...>(c) && !IsMarkupSpace(c);
}

// One UTF-16 unit that the given test accepts. The text is parsed unit by unit; no unit of a
// surrogate pair is a tag character or white space, so pairs pass through whole.
struct CharOf : x3::parser<CharOf>
{
    using attribute_type = x3::unused_type;
    static bool const has_attribute = false;

    constexpr explicit CharOf(bool (*accepts)(char16_t)) : accepts(accepts) {}

    template <typename It, typename Context, typename RContext, typename Attribute>
    bool parse(It &first, const It &last, const Context &, RContext &, Attribute &) const
    {
        if (first == last || !accepts(*first))
            return false;
        ++first;
        return true;
    }

    bool (*accepts)(char16_t);
};

// Fails the element it wraps once kMaxNesting elements are open around it.
template <typename Subject>
struct NestingLimit : x3::unary_parser<Subject, NestingLimit<Subject>>
{
    using base_type = x3::unary_parser<Subject, NestingLimit<Subject>>;
    static bool const is_pass_through_unary = true;

    constexpr explicit NestingLimit(const Subject &subject) : base_type(subject) {}

    template <typename It, typename Context, typename RContext, typename Attribute>
    bool parse(It &first, const It &last, const Context &ctx, RContext &rctx, Attribute &attr) const
    {
        ParseState &state = StateOf(ctx);
        if (state.nesting >= ZHtmlParser::kMaxNesting)
            return false;
        ++state.nesting;
        const bool matched = this->subject.parse(first, last, ctx, rctx, attr);
        --state.nesting;
        return matched;
    }
};

struct NestingLimitGen
{
    template <typename Subject>
    constexpr NestingLimit<typename x3::extension::as_parser<Subject>::value_type>
    operator[](const Subject &subject) const
    {
        return NestingLimit<typename x3::extension::as_parser<Subject>::value_type>(x3::as_parser(subject));
    }
};
constexpr NestingLimitGen nesting_limit{};

// The action that reports a matched part to the context; the builder is told at once, and
// nothing undoes it when the rule around the part fails later.
auto Report(void (ZHtmlParseContext::*handler)(const QString &))
{
    return [handler](auto &ctx) {
        const auto &range = x3::_attr(ctx);
        const QString matched(reinterpret_cast<const QChar *>(&*range.begin()), range.size());
        (StateOf(ctx).context->*handler)(matched);
    };
}

const CharOf lt(&Is<u'<'>);
const CharOf gt(&Is<u'>'>);
const CharOf slash(&Is<u'/'>);
const CharOf equals(&Is<u'='>);
const CharOf quote(&Is<u'"'>);
const CharOf space(&IsMarkupSpace);

const auto bare_run = +CharOf(&NoneOf<u'<'>);
const auto tag_name = +CharOf(&NoneOfNorSpace<u'<', u'/', u'>'>);
const auto key = +CharOf(&NoneOf<u'=', u'>'>);
const auto quoted_run = +CharOf(&NoneOf<u'<', u'>', u'"'>);
const auto unquoted_run = +CharOf(&NoneOfNorSpace<u'<', u'>'>);
const auto text_run = +CharOf(&NoneOf<u'<', u'>'>);
const auto closing_name = +CharOf(&NoneOf<u'<', u'>'>);

const auto report_text = Report(&ZHtmlParseContext::OnText);
const auto report_val = Report(&ZHtmlParseContext::OnValue);

x3::rule<class document_id> const document = "document";
x3::rule<class element_id> const element = "element";
x3::rule<class opening_tag_id> const opening_tag = "opening_tag";
x3::rule<class attribute_id> const attribute = "attribute";
x3::rule<class value_id> const value = "value";
x3::rule<class content_id> const content = "content";
x3::rule<class closing_tag_id> const closing_tag = "closing_tag";

const auto document_def = +(element | x3::raw[bare_run][report_text]);
const auto element_def = nesting_limit[opening_tag >> content >> closing_tag];
const auto opening_tag_def =
    lt >> x3::raw[tag_name][Report(&ZHtmlParseContext::OnTagBegin)] >> *(space >> attribute) >> gt;
const auto attribute_def = x3::raw[key][Report(&ZHtmlParseContext::OnKey)] >> equals >> value;
const auto value_def = (quote >> x3::raw[quoted_run][report_val] >> quote >> -x3::raw[unquoted_run][report_val])
    | x3::raw[unquoted_run][report_val];
const auto content_def = -x3::raw[text_run][report_text] >> *(element >> -x3::raw[text_run][report_text]);
const auto closing_tag_def = lt >> slash >> x3::raw[closing_name][Report(&ZHtmlParseContext::OnTagEnd)] >> gt;

BOOST_SPIRIT_DEFINE(document, element, opening_tag, attribute, value, content, closing_tag)

} // namespace

// The grammar: a document is a sequence of elements and bare runs of text; every matched
// part goes to the context as it matches.
struct ZHtmlParser::html_parser
{
    static void Run(const QString &text, ZHtmlParseContext &context)
    {
        ParseState state{&context};
        Iterator first = reinterpret_cast<const char16_t *>(text.utf16());
        const Iterator last = first + text.size();
        x3::parse(first, last, x3::with<parse_state_tag>(&state)[document]);
    }
};

std::unique_ptr<ZHtmlElement> ZHtmlParser::Parse(const QString &text)
{
    ZHtmlParseContext context;
    html_parser::Run(text, context);
    return context.TakeRoot();
}
