#pragma once

// The seven study modes by their number (mid), and the families the run treats alike.
namespace StudyMode {

inline constexpr int kTypeEnglish = 0;     // Japanese shown, English typed
inline constexpr int kChooseJapanese = 1;  // English shown, one of four Japanese sides chosen
inline constexpr int kTypeJapanese = 2;    // English shown, Japanese typed
inline constexpr int kChooseEnglish = 3;   // Japanese shown, one of four English sides chosen
inline constexpr int kSpeedReply = 4;      // the answer shown, typed as fast as possible
inline constexpr int kCard = 5;            // a card turned and judged by the learner
inline constexpr int kDictation = 6;       // the answer heard and typed

inline constexpr bool IsTyped(int mode)
{
    return mode == kTypeEnglish || mode == kTypeJapanese || mode == kSpeedReply || mode == kDictation;
}

inline constexpr bool IsFourChoice(int mode) { return mode == kChooseJapanese || mode == kChooseEnglish; }

} // namespace StudyMode
