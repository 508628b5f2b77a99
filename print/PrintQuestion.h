#pragma once

#include <QString>
#include <vector>

namespace zdb3 { class Question; }

// The texts of one question that printing shows, read once from the database so that
// laying out a card asks nothing more of it.
struct PrintQuestion
{
    std::vector<QString> questions;
    std::vector<QString> answers;
    std::vector<QString> hints;
    std::vector<QString> descriptions;
    std::vector<QString> pronunciations;

    static PrintQuestion From(const zdb3::Question &question);
};
