/*
 * Decides which page controls are enabled from check boxes, and holds the fixed tables of enabling
 * rules and exclusive pairs.
 */
#include "app/options/EnablingRule.h"

#include "app/options/OptionPageIds.h"

namespace {

namespace P = OptionPage;
using W = EnablingRule::When;

} // namespace

// any becomes true once a term's control is checked, and a needsSpeech term also needs
// speechReady. AnyChecked enables on any, NoneChecked on none. For example, the general page's
// 1101 is enabled only while 1174 is unchecked. With no terms, any stays false.
bool EnablingRule::Enables(const std::function<bool(int control)> &checked, bool speechReady) const
{
    bool any = false;
    for (const Term &term : terms)
        any = any || (checked(term.control) && (!term.needsSpeech || speechReady));
    return when == W::AnyChecked ? any : !any;
}

int ExclusivePair::OtherOf(int control) const
{
    if (control == first)
        return second;
    if (control == second)
        return first;
    // 0 means "not of the pair"; no id in these tables is 0.
    return 0;
}

const std::vector<EnablingRule> &EnablingRules()
{
    // Built once, on first call. Voice page: 1169's controls stay disabled while the voice is not
    // ready even if 1169 is checked. The last rule enables 1015, 1176 and 1177 for a ready,
    // checked voice or for a checked 1170.
    static const std::vector<EnablingRule> rules = {
        {P::kGeneral, W::NoneChecked, {{1174}}, {1101}},
        {P::kReply, W::AnyChecked, {{1066}}, {1060, 1013, 1014}},
        {P::kReply, W::AnyChecked, {{1067}}, {1064, 1016, 1018}},
        {P::kReplyInput, W::AnyChecked, {{1165}}, {1070, 1069, 1162}},
        {P::kReplyInput, W::AnyChecked, {{1152}}, {1065, 1068, 1161}},
        {P::kReplyInput, W::AnyChecked, {{1155}}, {1067, 1072, 1166}},
        {P::kReplyInput, W::AnyChecked, {{1174}, {1175}}, {1195, 1194, 1073}},
        {P::kReplySelect, W::AnyChecked, {{1154}}, {1066, 1071, 1163}},
        {P::kReplySelect, W::AnyChecked, {{1155}}, {1067, 1072, 1166}},
        {P::kReplySelect, W::AnyChecked, {{1156}}, {1068, 1073, 1164}},
        {P::kReplySelect, W::AnyChecked, {{1157}}, {1069, 1074, 1167}},
        {P::kVoice, W::AnyChecked, {{1169, true}}, {1187, 1181, 1186, 1179, 1188, 1180, 1182, 1196}},
        {P::kVoice, W::AnyChecked, {{1170}}, {1275, 1185, 1190, 1183, 1197}},
        {P::kVoice, W::AnyChecked, {{1169, true}, {1170}}, {1015, 1176, 1177}},
    };
    return rules;
}

const std::vector<ExclusivePair> &ExclusivePairs()
{
    static const std::vector<ExclusivePair> pairs = {
        {P::kReplyInput, 1174, 1175},
    };
    return pairs;
}
