#pragma once

#include <QDialog>

// "ZelAgent のバージョン情報": the program's icon, its name and version.
class CAgentAboutDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kVersionId = 1025;

    explicit CAgentAboutDlg(QWidget *parent = nullptr);

    // "%d.%d.%d" of the program's version; the given fallback when it has none.
    static QString VersionText(const QString &fallback);
};
