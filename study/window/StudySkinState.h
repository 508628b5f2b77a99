#pragma once

#include "study/skin/SkinDialogState.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class StudyEngine;

// What the study window tells its skin of the run: the engine's state, counters and texts,
// the learner's pronunciation options and the phoneme codes the window looked up for the
// symbol pictures.
struct StudySkinPronunciation
{
    // The user options "show-pronounce" and "show-pronounce-by-image".
    bool show = false;
    bool byImage = false;
    // The codes of the current question's dictionary lookup, drawn as glyphs while no
    // pronunciation text is shown.
    QList<quint8> codes;
};

SkinDialogState StudySkinState(const StudyEngine &engine, const StudySkinPronunciation &pronunciation);
