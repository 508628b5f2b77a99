/*
 * Turns the run's state and round into the lowercase names the skin sees.
 */
#include "study/StudyEngineState.h"

QString StudyStateName(StudyState state)
{
    switch (state) {
    case StudyState::Init:
        return QStringLiteral("init");
    case StudyState::Reply:
        return QStringLiteral("reply");
    case StudyState::WaitDisplayAnswer:
        return QStringLiteral("wait_displayanswer");
    case StudyState::WaitFlash:
        return QStringLiteral("wait_flash");
    case StudyState::Reinput:
        return QStringLiteral("reinput");
    case StudyState::WaitNextTrigger:
        return QStringLiteral("wait_nexttrigger");
    case StudyState::End:
        // End falls out of the switch to the final return, which also names any value outside the
        // enum "end".
        break;
    }
    return QStringLiteral("end");
}

QString StudyRoundName(StudyRound round, StudyState state)
{
    // Before the first question and after the run, the round has no meaning, so the state's own
    // name stands in for it.
    if (state == StudyState::Init || state == StudyState::End)
        return StudyStateName(state);
    switch (round) {
    case StudyRound::Review1:
        return QStringLiteral("rereply");
    case StudyRound::Review2:
        return QStringLiteral("rereply2");
    case StudyRound::First:
        // First falls out of the switch, so it and any unknown round give "firstreply".
        break;
    }
    return QStringLiteral("firstreply");
}
