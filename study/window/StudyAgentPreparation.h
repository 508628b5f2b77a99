#pragma once

#include <QString>

#include <functional>

class AgentLink;

// What the study window asks of the speech agent when a run starts and the learner speaks
// through it: to show itself, to speak the learner's language and at the learner's pitch.
// A missing agent is passed over without a word. The link must outlive the result.
std::function<void(const QString &languageId, int pitch)> StudyAgentPreparation(const AgentLink &agent);
