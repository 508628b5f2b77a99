#pragma once

#include "app/options/COptionPage.h"
#include "app/options/SkinPageModel.h"

#include <QList>

class QListWidget;
class QListWidgetItem;

// The skin page: the skins beside the current one by design name, the chosen skin's size
// and variables, and the editors of the learner's own fonts, colours and background.
class COptionpageSkin : public COptionPage
{
    Q_OBJECT

public:
    static const QString kFontParseFailed;   // "フォントの解析に失敗しました"
    static const QString kSaveFailed;

    COptionpageSkin(OptionDialogServices &services, QWidget *parent);

    // Lists the skins of the current skin's folder and selects the current one.
    void ListSkins(const QString &currentSkinPath);
    // Writes the overrides when they were changed; false, with a message, when that failed.
    bool SaveSkinUserVars();

    const SkinPageModel &Model() const { return model_; }

protected:
    void OnClicked(int id) override;

private:
    void OnSkinChosen(int index);
    void ShowVariable();
    void StoreVariable();
    void TakeTypedSize(const QListWidgetItem *item);
    void StoreEditorsInto(const SkinPageModel::Variable &variable);
    void ShowEditors();
    void FillSizes(const QString &family);
    void BrowseSkin();
    void BrowseImage();
    bool CurrentVariable(SkinPageModel::Variable &out) const;
    static bool VariableOf(const QListWidgetItem *item, SkinPageModel::Variable &out);

    SkinPageModel model_;
    QList<SkinPageModel::Skin> skins_;
    QListWidget *variables_ = nullptr;
    bool showing_ = false;
    // A size typed into the size box and not stored yet.
    bool sizeTyped_ = false;
};
