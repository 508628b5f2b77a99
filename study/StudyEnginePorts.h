#pragma once

class RandomSource;
class StudyClockPort;
class StudyQuestionPort;
class StudyRunEndPort;
class StudySoundPort;
class StudyTimerPort;
class StudyView;

// Everything a study run reaches outside itself. The window owns them and outlives the
// engine.
struct StudyEnginePorts
{
    StudyView &view;
    StudyClockPort &clock;
    StudyTimerPort &timers;
    RandomSource &random;
    StudySoundPort &sound;
    StudyQuestionPort &questions;
    StudyRunEndPort &runEnd;
};
