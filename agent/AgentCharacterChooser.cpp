/*
 * Builds a modal dialog that lists every shipped character by name, stores each id in the item
 * data, and shows the selected character's picture beside the list. ChosenId reads the id back
 * from the current row after exec returns.
 */
#include "agent/AgentCharacterChooser.h"

#include "agent/AgentCharacterCatalog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

AgentCharacterChooser::AgentCharacterChooser(const QString &currentId, QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_preview(new QLabel(this))
{
    setWindowTitle(QStringLiteral("キャラクタの変更"));
    // Normalizes the id through Find, so an unknown id still preselects the first character's row.
    const QString current = AgentCharacterCatalog::Find(currentId).id;
    for (const AgentCharacterInfo &character : AgentCharacterCatalog::Characters()) {
        auto *item = new QListWidgetItem(character.name, m_list);
        item->setData(Qt::UserRole, character.id);
        if (character.id == current)
            m_list->setCurrentItem(item);
    }
    m_preview->setMinimumSize(170, 170);
    m_preview->setAlignment(Qt::AlignCenter);
    // This is connected after the initial setCurrentItem, so that selection never reached
    // ShowPreview; that is why ShowPreview is called explicitly at the end of the constructor.
    connect(m_list, &QListWidget::currentRowChanged, this, &AgentCharacterChooser::ShowPreview);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(m_list);
    row->addWidget(m_preview);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("既定のキャラクタを選んでください。"), this));
    layout->addLayout(row);
    layout->addWidget(buttons);
    ShowPreview();
}

QString AgentCharacterChooser::ChosenId() const
{
    const QListWidgetItem *item = m_list->currentItem();
    // Returns an empty id when no row is current; callers treat that as "nothing chosen".
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void AgentCharacterChooser::ShowPreview()
{
    // An empty id falls back to the first character's picture through Find.
    m_preview->setPixmap(QPixmap(AgentCharacterCatalog::Find(ChosenId()).imagePath));
}
