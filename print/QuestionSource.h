#pragma once

#include "print/PrintQuestion.h"

// The questions a sheet prints, by qid.
class QuestionSource
{
public:
    virtual ~QuestionSource() = default;
    virtual const PrintQuestion &Question(int qid) = 0;
};
