/*
 * Builds the page for lookups in other programs: five check boxes and a combo box choosing when
 * the first web dictionary search runs. It asks a DdePdicInstallation, the one in the services
 * when set and otherwise a local DdePdicRegistry, whether PDIC is present. When both the
 * registered program path and the install folder are empty, a note is added under two of the
 * switches.
 */
#include "app/options/COptionpageExternal.h"

#include "app/options/OptionDialogServices.h"
#include "app/options/OptionPageIds.h"
#include "tools/DdePdicRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

const QString COptionpageExternal::kPdicMissing = QStringLiteral("（PDIC がインストールされていません）");

COptionpageExternal::COptionpageExternal(OptionDialogServices &services, QWidget *parent)
    : COptionPage(OptionPage::kExternal, services, parent)
{
    // Built even when the services supply an installation; it lives until the constructor ends,
    // which is as long as pdic is used.
    DdePdicRegistry systemRegistry;
    const DdePdicInstallation &pdic = services.pdic ? *services.pdic : systemRegistry;
    const bool pdicMissing = pdic.RegisteredProgramPath().isEmpty() && pdic.InstallFolder().isEmpty();
    // The switches stay: a PDIC installed later is used at once. The note stands under
    // its switch, so the page keeps its width on a small screen.
    auto withNote = [&](QWidget *check) {
        auto *rows = new QVBoxLayout;
        rows->setSpacing(0);
        rows->addWidget(check);
        if (pdicMissing) {
            auto *note = new QHBoxLayout;
            note->addSpacing(20);
            note->addWidget(new QLabel(kPdicMissing, this));
            note->addStretch();
            rows->addLayout(note);
        }
        return rows;
    };

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(AddCheck(1171, QStringLiteral("発音するタイミングでクリップボードに正解文をコピーする(&C)")));
    layout->addLayout(withNote(AddCheck(1172, QStringLiteral("回答後に PDIC で検索(&P)"))));
    auto *web = new QHBoxLayout;
    web->addWidget(AddCheck(1173, QString()));
    // Items carry data 0 and 1 in row order, so the row index that a ComboData binding reads
    // equals that data.
    auto *timing = Register(new QComboBox(this), 1351);
    timing->addItem(QStringLiteral("出題時"), 0);
    timing->addItem(QStringLiteral("回答後"), 1);
    web->addWidget(timing);
    auto *webText = new QLabel(QStringLiteral("に１つ目の Web 辞書で自動検索(&W)"), this);
    // The buddy lets the label's shortcut focus check box 1173, whose own text is empty.
    webText->setBuddy(Control(1173));
    web->addWidget(webText);
    web->addStretch();
    layout->addLayout(web);
    layout->addLayout(withNote(AddCheck(1174, QStringLiteral("回答後に例文を英辞郎から取得してヒント領域に表示(&E)"))));
    layout->addWidget(AddCheck(1175, QStringLiteral("回答後に ZEL Concordancer で検索(&O)")));
    layout->addStretch();
}
