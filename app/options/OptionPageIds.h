#pragma once

// The dialog ids of the ten option pages, which also name them in the page tree and in
// the option "last-option-selected-tab-id".
namespace OptionPage {
inline constexpr int kGeneral = 165;
inline constexpr int kReply = 166;
inline constexpr int kReplyInput = 200;
inline constexpr int kReplySelect = 201;
inline constexpr int kReplyCard = 241;
inline constexpr int kSkin = 168;
inline constexpr int kVoice = 169;
inline constexpr int kExternal = 286;
inline constexpr int kWebdic = 202;
inline constexpr int kFile = 167;
} // namespace OptionPage
