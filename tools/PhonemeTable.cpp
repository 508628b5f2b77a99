#include "tools/PhonemeTable.h"

namespace {

// Index = code. Y stands among the I-vowels and E has no stress digit: the dictionary
// files were made with this order, not an alphabetical one.
const char *const kNames[PhonemeTable::kCodeCount] = {
    "AA0", "AA1", "AA2", "AE0", "AE1", "AE2", "AH0", "AH1", "AH2", "AO0", "AO1", "AO2",
    "AW0", "AW1", "AW2", "AY0", "AY1", "AY2", "B",   "CH",  "D",   "DH",  "E",   "EH0",
    "EH1", "EH2", "ER0", "ER1", "ER2", "EY0", "EY1", "EY2", "F",   "G",   "HH",  "IH0",
    "IH1", "IH2", "IY0", "IY1", "IY2", "Y",   "JH",  "K",   "L",   "M",   "N",   "NG",
    "OW0", "OW1", "OW2", "OY0", "OY1", "OY2", "P",   "R",   "S",   "SH",  "SPC", "T",
    "TH",  "UH0", "UH1", "UH2", "UW0", "UW1", "UW2", "V",   "W",   "Z",   "ZH",
};

} // namespace

PhonemeTable::PhonemeTable()
{
    codes_.reserve(kCodeCount);
    for (int code = 0; code < kCodeCount; ++code)
        codes_.insert(QString::fromLatin1(kNames[code]), quint8(code));
}

quint8 PhonemeTable::Lookup(const QString &name) const
{
    return codes_.value(name, kUnknown);
}
