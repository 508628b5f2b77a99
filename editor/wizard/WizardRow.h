#pragma once

#include <QString>

// One row of the section wizard's list: what becomes one question of the new set.
struct WizardRow
{
    QString answer;
    QString question;
    QString description;
};
