/*
 * Matches a Lua 5.1 pattern against a subject by recursive backtracking, charging steps to a
 * budget held by reference, so a long match ends with TooLong. MatchAt resets captures and depth
 * and runs Match, which recurses through the expansion and capture methods. A spent budget or a
 * malformed pattern throws Stop, which MatchAt catches and turns into an Outcome, with error_ set
 * for Malformed. captures_ holds level_ entries: length is kUnfinished while open, kPosition for
 * "()", and otherwise the captured length.
 */
#include "study/skin/LuaPattern.h"

#include <cctype>
#include <cstring>

namespace {

constexpr char kEscape = '%';

} // namespace

// budget_ refers to the caller's counter, so steps spent here come off it directly. Subject and
// pattern are held as pointers and must outlive the matcher.
LuaPattern::LuaPattern(const char *subject, std::size_t subjectSize, const char *pattern, std::size_t patternSize,
                       qint64 &budget)
    : subject_(subject)
    , subjectEnd_(subject + subjectSize)
    , pattern_(pattern)
    // A pattern ends at its first NUL, as Lua reads it; "%z" stands for that byte.
    , patternEnd_(pattern + strnlen(pattern, patternSize))
    , budget_(budget)
{
}

LuaPattern::Outcome LuaPattern::MatchAt(const char *at, const char *patternStart, const char *&end)
{
    // Each attempt starts with no captures; calls at successive positions share the one budget.
    level_ = 0;
    depth_ = 0;
    try {
        // A Stop leaves end as it was.
        end = Match(at, patternStart);
    } catch (const Stop &stop) {
        return stop.outcome;
    }
    return end ? Outcome::Matched : Outcome::NoMatch;
}

void LuaPattern::Step(qint64 steps)
{
    budget_ -= steps;
    // A budget already at or below zero stops at the first step.
    if (budget_ <= 0)
        throw Stop{Outcome::TooLong};
}

void LuaPattern::Malformed(const char *error)
{
    error_ = error;
    throw Stop{Outcome::Malformed};
}

const char *LuaPattern::ClassEnd(const char *p)
{
    // Returns the pointer just past one single-character class: for "%d+" the '+', and for
    // "[a%]]x" the 'x'.
    if (p >= patternEnd_)
        return p;
    const char c = *p++;
    if (c == kEscape) {
        if (p >= patternEnd_)
            Malformed("malformed pattern (ends with '%')");
        return p + 1;
    }
    if (c == '[') {
        if (p < patternEnd_ && *p == '^')
            ++p;
        // The first character after '[' (or "[^") belongs to the set, even a ']'.
        do {
            // Running off the end inside the set loops back here and is reported.
            if (p >= patternEnd_)
                Malformed("malformed pattern (missing ']')");
            // An escape skips the next byte, so "%]" does not close the set.
            if (*p++ == kEscape && p < patternEnd_)
                ++p;
        } while (p >= patternEnd_ || *p != ']');
        return p + 1;
    }
    return p;
}

bool LuaPattern::MatchClass(unsigned char c, unsigned char cl)
{
    bool result;
    // Upper and lower case name the same class, and upper case negates it: %D matches any
    // non-digit. Any other byte matches itself, so "%." matches a dot.
    switch (std::tolower(cl)) {
    case 'a': result = std::isalpha(c); break;
    case 'c': result = std::iscntrl(c); break;
    case 'd': result = std::isdigit(c); break;
    case 'l': result = std::islower(c); break;
    case 'p': result = std::ispunct(c); break;
    case 's': result = std::isspace(c); break;
    case 'u': result = std::isupper(c); break;
    case 'w': result = std::isalnum(c); break;
    case 'x': result = std::isxdigit(c); break;
    case 'z': result = c == 0; break;
    default: return cl == c;
    }
    return std::isupper(cl) ? !result : result;
}

// p is at the '[' of the set, ec at its ']'.
bool LuaPattern::MatchBracketClass(unsigned char c, const char *p, const char *ec)
{
    bool in = true;
    // A leading '^' flips every answer below; the scan runs between p and ec.
    if (*(p + 1) == '^') {
        in = false;
        ++p;
    }
    while (++p < ec) {
        if (*p == kEscape) {
            ++p;
            if (MatchClass(c, static_cast<unsigned char>(*p)))
                return in;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            p += 2;
            if (static_cast<unsigned char>(*(p - 2)) <= c && c <= static_cast<unsigned char>(*p))
                return in;
        } else if (static_cast<unsigned char>(*p) == c) {
            return in;
        }
    }
    return !in;
}

bool LuaPattern::SingleMatch(unsigned char c, const char *p, const char *ep) const
{
    switch (*p) {
    case '.': return true;
    case kEscape: return MatchClass(c, static_cast<unsigned char>(*(p + 1)));
    // ep is just past the class, so ep - 1 is its ']'.
    case '[': return MatchBracketClass(c, p, ep - 1);
    default: return static_cast<unsigned char>(*p) == c;
    }
}

const char *LuaPattern::Match(const char *s, const char *p)
{
    // Depth is capped by kMaxDepth and reported as malformed, so a deep pattern cannot exhaust the
    // C stack.
    if (++depth_ > kMaxDepth)
        Malformed("pattern too complex");
    const char *result = nullptr;
    for (;;) {
        Step();
        if (p >= patternEnd_) {
            result = s;
            break;
        }
        if (*p == '(') {
            // "()" records a position and takes no text, so it is marked kPosition.
            result = p + 1 < patternEnd_ && *(p + 1) == ')' ? StartCapture(s, p + 2, kPosition)
                                                            : StartCapture(s, p + 1, kUnfinished);
            break;
        }
        if (*p == ')') {
            result = EndCapture(s, p + 1);
            break;
        }
        // '$' anchors only as the pattern's last byte; elsewhere it is matched literally.
        if (*p == '$' && p + 1 == patternEnd_) {
            result = s == subjectEnd_ ? s : nullptr;
            break;
        }
        if (*p == kEscape && p + 1 < patternEnd_ && *(p + 1) == 'b') {
            s = MatchBalance(s, p + 2);
            if (!s)
                break;
            // Skips '%', 'b' and the two delimiters.
            p += 4;
            continue;
        }
        if (*p == kEscape && p + 1 < patternEnd_ && *(p + 1) == 'f') {
            p += 2;
            if (p >= patternEnd_ || *p != '[')
                Malformed("missing '[' after '%f' in pattern");
            const char *ep = ClassEnd(p);
            // Before the start and past the end the byte counts as '\0', so %f[%w] matches at the
            // start of "abc".
            const unsigned char previous = s == subject_ ? '\0' : static_cast<unsigned char>(*(s - 1));
            const unsigned char current = s < subjectEnd_ ? static_cast<unsigned char>(*s) : '\0';
            if (MatchBracketClass(previous, p, ep - 1) || !MatchBracketClass(current, p, ep - 1))
                break;
            p = ep;
            continue;
        }
        if (*p == kEscape && p + 1 < patternEnd_ && std::isdigit(static_cast<unsigned char>(*(p + 1)))) {
            // "%0" gives index -1 in MatchCapture and is malformed.
            s = MatchCapture(s, *(p + 1));
            if (!s)
                break;
            p += 2;
            continue;
        }
        // A single character class, perhaps repeated.
        const char *ep = ClassEnd(p);
        const bool matched = s < subjectEnd_ && SingleMatch(static_cast<unsigned char>(*s), p, ep);
        // The quantifier is the byte after the class, or none at the pattern's end.
        const char quantifier = ep < patternEnd_ ? *ep : '\0';
        if (quantifier == '?') {
            if (matched) {
                // '?' first tries the rest with the byte consumed, then without it.
                if (const char *res = Match(s + 1, ep + 1)) {
                    result = res;
                    break;
                }
            }
            p = ep + 1;
            continue;
        }
        if (quantifier == '*') {
            result = MaxExpand(s, p, ep);
            break;
        }
        if (quantifier == '+') {
            // '+' needs one match, then expands like '*' from the next byte.
            result = matched ? MaxExpand(s + 1, p, ep) : nullptr;
            break;
        }
        if (quantifier == '-') {
            result = MinExpand(s, p, ep);
            break;
        }
        if (!matched)
            break;
        ++s;
        p = ep;
    }
    --depth_;
    return result;
}

const char *LuaPattern::MaxExpand(const char *s, const char *p, const char *ep)
{
    // Example: "a*b" on "aaac" counts 3, then tries "b" at offsets 3, 2, 1 and 0 in turn, and all
    // fail.
    std::ptrdiff_t count = 0;
    while (s + count < subjectEnd_ && SingleMatch(static_cast<unsigned char>(s[count]), p, ep)) {
        Step();
        ++count;
    }
    // Tries the longest run first, then gives back one character at a time.
    for (; count >= 0; --count) {
        if (const char *res = Match(s + count, ep + 1))
            return res;
    }
    return nullptr;
}

const char *LuaPattern::MinExpand(const char *s, const char *p, const char *ep)
{
    for (;;) {
        // '-' tries the rest first and consumes one more byte only on failure, so "a-b" on "aab"
        // consumes two a's.
        if (const char *res = Match(s, ep + 1))
            return res;
        if (s < subjectEnd_ && SingleMatch(static_cast<unsigned char>(*s), p, ep))
            ++s;
        else
            return nullptr;
    }
}

const char *LuaPattern::StartCapture(const char *s, const char *p, std::ptrdiff_t what)
{
    // A capture past kMaxCaptures is reported as malformed.
    if (level_ >= kMaxCaptures)
        Malformed("too many captures");
    captures_[level_].start = s;
    captures_[level_].length = what;
    ++level_;
    const char *res = Match(s, p);
    // On failure the capture is dropped, so backtracking sees level_ as it was.
    if (!res)
        --level_;
    return res;
}

const char *LuaPattern::EndCapture(const char *s, const char *p)
{
    // Closes the newest capture still open; a ')' with none open is malformed.
    int open = level_ - 1;
    while (open >= 0 && captures_[open].length != kUnfinished)
        --open;
    if (open < 0)
        Malformed("invalid pattern capture");
    captures_[open].length = s - captures_[open].start;
    const char *res = Match(s, p);
    // Reopened on failure so another path can close it elsewhere.
    if (!res)
        captures_[open].length = kUnfinished;
    return res;
}

const char *LuaPattern::MatchBalance(const char *s, const char *p)
{
    // "%b" needs two delimiter bytes after it.
    if (p + 1 >= patternEnd_)
        Malformed("unbalanced pattern");
    if (s >= subjectEnd_ || *s != *p)
        return nullptr;
    const char open = *p;
    const char close = *(p + 1);
    int depth = 1;
    // Nested opens deepen the count: "%b()" on "(a(b))c" ends after the second ')' and leaves "c".
    while (++s < subjectEnd_) {
        Step();
        if (*s == close) {
            if (--depth == 0)
                return s + 1;
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

const char *LuaPattern::MatchCapture(const char *s, int digit)
{
    // "%1" gives index 0; an open or undeclared capture is malformed.
    const int index = digit - '1';
    if (index < 0 || index >= level_ || captures_[index].length == kUnfinished)
        Malformed("invalid capture index");
    const std::ptrdiff_t length = captures_[index].length;
    if (length < 0) // a position capture matches nothing
        return nullptr;
    // The comparison costs one step per eight bytes, so a 100-byte capture costs 12.
    Step(length / 8);
    if (subjectEnd_ - s >= length && std::memcmp(captures_[index].start, s, std::size_t(length)) == 0)
        return s + length;
    return nullptr;
}
