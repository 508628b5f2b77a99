#pragma once

#include <QtGlobal>
#include <cstddef>

// The pattern matching of the Lua string library (find, match, gmatch, gsub), with every
// step counted against a budget and the depth of backtracking bounded, so that a pattern
// that would backtrack for hours, or recurse past the stack, stops instead. Patterns mean
// what they mean in Lua 5.1: character classes, sets, the four repetitions, anchors,
// captures and position captures, back references, %b and %f.
//
// A match holds no resource of its own, so the Lua functions that use it may raise a Lua
// error while one is alive.
class LuaPattern
{
public:
    static constexpr int kMaxCaptures = 32;
    // Deeper than any pattern a person writes; far less than the stack holds.
    static constexpr int kMaxDepth = 200;

    enum class Outcome { Matched, NoMatch, TooLong, Malformed };

    struct Capture
    {
        const char *start = nullptr;
        std::ptrdiff_t length = 0; // kPosition for a position capture
    };
    static constexpr std::ptrdiff_t kUnfinished = -1;
    static constexpr std::ptrdiff_t kPosition = -2;

    // The subject and the pattern must outlive the object; budget is decremented by each
    // step of every match.
    LuaPattern(const char *subject, std::size_t subjectSize, const char *pattern, std::size_t patternSize,
               qint64 &budget);

    // Matches the pattern, from patternStart on, at subject position at. On Matched, end
    // is where the match ends and the captures are set. On Malformed, Error() says why in
    // Lua's words.
    Outcome MatchAt(const char *at, const char *patternStart, const char *&end);

    const char *SubjectBegin() const { return subject_; }
    const char *SubjectEnd() const { return subjectEnd_; }
    const char *PatternBegin() const { return pattern_; }
    int CaptureCount() const { return level_; }
    const Capture &CaptureAt(int index) const { return captures_[index]; }
    const char *Error() const { return error_; }

private:
    struct Stop
    {
        Outcome outcome;
    };

    const char *Match(const char *s, const char *p);
    const char *MaxExpand(const char *s, const char *p, const char *ep);
    const char *MinExpand(const char *s, const char *p, const char *ep);
    const char *StartCapture(const char *s, const char *p, std::ptrdiff_t what);
    const char *EndCapture(const char *s, const char *p);
    const char *MatchBalance(const char *s, const char *p);
    const char *MatchCapture(const char *s, int index);
    const char *ClassEnd(const char *p);
    bool SingleMatch(unsigned char c, const char *p, const char *ep) const;
    static bool MatchBracketClass(unsigned char c, const char *p, const char *ec);
    static bool MatchClass(unsigned char c, unsigned char cl);
    void Step(qint64 steps = 1);
    [[noreturn]] void Malformed(const char *error);

    const char *subject_;
    const char *subjectEnd_;
    const char *pattern_;
    const char *patternEnd_;
    qint64 &budget_;
    int level_ = 0;
    int depth_ = 0;
    const char *error_ = "";
    Capture captures_[kMaxCaptures];
};
