#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The names of the phoneme codes stored in the pronouncing dictionary: ARPAbet phonemes,
// vowels with their stress digit. The codes are fixed by the dictionary files, so the
// order below must never change.
class PhonemeTable
{
public:
    static constexpr quint8 kUnknown = 255;
    static constexpr int kCodeCount = 71;

    PhonemeTable();

    // The code of a phoneme name (case-sensitive, "AA1", "SPC"), or kUnknown.
    quint8 Lookup(const QString &name) const;

private:
    QHash<QString, quint8> codes_;
};
