#pragma once

#include <QString>

// How the log page chooses the next run's questions. The values are the ids of the
// page's radio buttons, so that a window and a skin reach them by id.
enum class LogScope
{
    None = 0,
    InOrder = 1242, // "通常学習": in order through the set in passes
    Review = 1243,  // "復習": by the time of study or of a mistake
    Weak = 1244,    // "重点学習": by correct ratio
};

// What the review scope looks back for.
enum class ReviewKind
{
    None = 0,
    Studied = 1246,    // "学習した問題"
    Mistaken = 1247,   // "間違えた問題"
    NotStudied = 1250, // "学習していない問題"
};

// The log page's controls as the choice reads them.
struct LogPageSettings
{
    LogScope scope = LogScope::InOrder;
    ReviewKind reviewKind = ReviewKind::Studied;
    // The review time window in hours; 0 looks at the last run only.
    int windowHours = 0;
    // The weak scope's threshold in percent, as typed.
    QString thresholdText = QStringLiteral("50");
    // How many questions of the pass to take.
    int questionCount = 0;
};
