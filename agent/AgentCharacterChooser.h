#pragma once

#include <QDialog>

class QLabel;
class QListWidget;

// Chooses the default character among the shipped ones, with a picture of each.
class AgentCharacterChooser : public QDialog
{
    Q_OBJECT
public:
    explicit AgentCharacterChooser(const QString &currentId, QWidget *parent = nullptr);

    QString ChosenId() const;

private:
    void ShowPreview();

    QListWidget *m_list;
    QLabel *m_preview;
};
