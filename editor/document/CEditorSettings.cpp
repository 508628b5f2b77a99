/*
 * Loads and saves the editor settings through a CProfileStore, all under one section. ForEachInt
 * names every int setting with its key exactly once, and both Load and Save walk that list. Each
 * of them runs inside a Batch, and Save returns the batch's Commit. autoSearch is kept outside the
 * list and stored as a 0/1 int.
 */
#include "editor/document/CEditorSettings.h"

#include "editor/document/QuestionRegions.h"
#include "settings/CProfileStore.h"

#include <utility>

namespace {

const QString kSection = QStringLiteral("ZelEditor\\config");

// The int items in their stored order, with their keys.
template <class Settings, class Visit>
void ForEachInt(Settings &s, Visit visit)
{
    visit(QStringLiteral("QuickFinderBar-ResultListHeaderSize-ID"), s.resultColumnId);
    visit(QStringLiteral("QuickFinderBar-ResultListHeaderSize-Answer"), s.resultColumnAnswer);
    visit(QStringLiteral("QuickFinderBar-ResultListHeaderSize-Question"), s.resultColumnQuestion);
    visit(QStringLiteral("QuickFinderBar-ResultListHeaderSize-Hint"), s.resultColumnHint);
    visit(QStringLiteral("QuickFinderBar-ResultListHeaderSize-Description"), s.resultColumnDescription);
    visit(QStringLiteral("ImeMode-QuestionRegion"), s.imeQuestion);
    visit(QStringLiteral("ImeMode-AnswerRegion"), s.imeAnswer);
    visit(QStringLiteral("ImeMode-HintRegion"), s.imeHint);
    visit(QStringLiteral("ImeMode-PronounceRegion"), s.imePronounce);
    visit(QStringLiteral("ImeMode-DescRegion"), s.imeDescription);
    visit(QStringLiteral("ImeMode-QuickFinder"), s.imeQuickFinder);
}

const QString kAutoSearch = QStringLiteral("auto-search");

} // namespace

void CEditorSettings::Load(CProfileStore &store)
{
    CProfileStore::Batch batch(store);
    // The current value is passed as the default, so an absent key keeps it; false is read with a
    // default of 0.
    autoSearch = store.ReadInt(kSection, kAutoSearch, autoSearch ? 1 : 0) != 0;
    // Each field's current value is its default, so only the keys present in the store change
    // anything.
    ForEachInt(*this, [&](const QString &key, int &value) { value = store.ReadInt(kSection, key, value); });
}

bool CEditorSettings::Save(CProfileStore &store) const
{
    CProfileStore::Batch batch(store);
    store.WriteInt(kSection, kAutoSearch, autoSearch ? 1 : 0);
    ForEachInt(*this, [&](const QString &key, const int &value) { store.WriteInt(kSection, key, value); });
    return batch.Commit();
}

// Any other region value gives 0; imeQuickFinder is not mapped to a region here.
int CEditorSettings::ImeModeOfRegion(int region) const
{
    switch (region) {
    case QuestionRegions::kAnswer:
        return imeAnswer;
    case QuestionRegions::kQuestion:
        return imeQuestion;
    case QuestionRegions::kHint:
        return imeHint;
    case QuestionRegions::kDescription:
        return imeDescription;
    case QuestionRegions::kPronounce:
        return imePronounce;
    }
    return 0;
}
