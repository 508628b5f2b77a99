#pragma once

#include "editor/document/UserToolbars.h"

#include <QDialog>
#include <map>

class QKeySequenceEdit;
class QLabel;
class QListWidget;

// "カスタマイズ": the user toolbars (make, rename and delete up to ten, and choose and
// order their buttons from the frame's commands) and the commands' shortcuts. It edits a
// copy; the frame takes it on OK.
class CCustomizeDlg : public QDialog
{
    Q_OBJECT

public:
    // commands: id and menu text of every command a button or a shortcut may name;
    // defaults: the keys the commands have of their own.
    CCustomizeDlg(const UserToolbars &current, std::map<int, QString> commands, std::map<int, QString> defaults,
                  QWidget *parent = nullptr);

    const UserToolbars &Result() const { return result_; }
    // What the last key given did, such as the command it was taken from.
    QString Notice() const;

private:
    QWidget *BuildToolbarPage();
    QWidget *BuildKeyboardPage();
    void FillToolbars();
    void FillButtons();
    UserToolbars::Toolbar *ChosenToolbar();
    void MoveButton(int step);
    int ChosenCommand(const QListWidget *list) const;
    // Gives the chosen command keys (empty: its own back) and says whom they were taken from.
    void AssignKeys(const QString &keys);
    void ShowKeysOfChosen();

    UserToolbars result_;
    std::map<int, QString> commands_;
    std::map<int, QString> defaults_;
    QListWidget *toolbars_ = nullptr;
    QListWidget *buttons_ = nullptr;
    QListWidget *available_ = nullptr;
    QListWidget *keyCommands_ = nullptr;
    QKeySequenceEdit *keys_ = nullptr;
    QLabel *current_ = nullptr;
    QLabel *notice_ = nullptr;
};
