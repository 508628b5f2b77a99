#pragma once

#include "study/skin/SkinDialogState.h"

#include <QString>
#include <optional>

// The placeholders a skin may write in the texts it draws ("%nPoint%", "%strTitle%", ...),
// replaced by the run's figures and texts.
class SkinPlaceholders
{
public:
    // The text with every placeholder replaced. The text is read once from left to right,
    // so a value that itself contains a placeholder (a question's text, say) is shown as
    // it stands. Unknown names stay as they are.
    static QString Expand(const QString &text, const SkinDialogState &state);

    // The value of one placeholder name (without its percent signs); nothing for an
    // unknown name, and for "nInputSpeed" before a whole second of answer time has passed.
    static std::optional<QString> ValueOf(const QString &name, const SkinDialogState &state);

private:
    static QString InputSpeed(const SkinDialogState &state);
    static int WordCount(const QString &text);
};

// The form the drawing functions call it by.
inline QString ExpandSkinPlaceholders(const QString &text, const SkinDialogState &state)
{
    return SkinPlaceholders::Expand(text, state);
}
