#pragma once

#include "print/CardTemplate.h"
#include "print/PrintFolders.h"
#include "print/PrintSet.h"
#include "print/RegionItemText.h"

#include "tools/PhonemeSymbolTable.h"

#include "db/LockPatience.h"

#include <QDialog>
#include <vector>

class CPrintpageCardSetting;
class PronounceDictionary;
class QPushButton;

// The card tool: edits the card template of the folder's "default.ini" and previews one
// card of the question list. It prints nothing, so its printing buttons and commands
// are shown disabled.
class CPrintToolDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 280;
    enum Control { kCardSetting = 1299, kPreview = 1300, kPrint = 1301, kPageSetup = 1302 };
    enum Command { kMenuPrint = 32846, kMenuPageSetup = 32847, kMenuPreview = 32852, kMenuCardSetting = 32853,
                   kMenuExit = 32845 };

    CPrintToolDlg(PrintSet set, PrintFolders folders, PhonemeSymbolTable symbols, PronounceDictionary *dictionary,
                  QWidget *parent = nullptr);

    // Reads the set sid of the database (PrintSetReader: waiting off the window's thread up
    // to patienceMsec) and opens the card tool on it; once told why, nothing opens when it
    // could not be read.
    static void OpenForSet(const QString &databasePath, int sid, PrintFolders folders, PhonemeSymbolTable symbols,
                           PronounceDictionary *dictionary, QWidget *owner, int patienceMsec = kWritePatienceMsec);

    const CardTemplate &Card() const { return card_; }
    CPrintpageCardSetting *Page() const { return page_; }

    // Takes the page's controls and writes the template back before closing.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void LoadTemplate();
    void PlaceControls();

    PrintSet questions_;
    PrintFolders folders_;
    PhonemeSymbolTable symbols_;
    RegionItemText items_;
    CardTemplate card_;
    QString loadedFrom_;
    QWidget *menuBar_;
    CPrintpageCardSetting *page_ = nullptr;
    std::vector<QPushButton *> buttons_;
};
