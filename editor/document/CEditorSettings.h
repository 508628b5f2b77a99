#pragma once

class CProfileStore;

// The editor's own settings, in the section "ZelEditor\config" of the shared registry
// file. A value that is absent keeps its default.
class CEditorSettings
{
public:
    bool autoSearch = false;
    int resultColumnId = 60;
    int resultColumnAnswer = 100;
    int resultColumnQuestion = 100;
    int resultColumnHint = 100;
    int resultColumnDescription = 100;
    int imeQuestion = 1;
    int imeAnswer = 2;
    int imeHint = 1;
    int imePronounce = 2;
    int imeDescription = 1;
    int imeQuickFinder = 2;

    void Load(CProfileStore &store);
    // False when the file could not be written.
    bool Save(CProfileStore &store) const;

    // The input-method value of a text region of the editing pane (0 for others).
    int ImeModeOfRegion(int region) const;
};
