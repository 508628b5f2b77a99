#pragma once

#include <QMap>
#include <QString>

class SkinMessageSink;

// What a skin file declares, read without a study dialog (by the skin options page, the
// skin menu and every skin load): its design name, background and dialog size, and the
// user variables each learner may change, with their defaults.
class CSkinDesignInfo
{
public:
    // Declared with LoadUserVar(name, "color" | "font" | "imagefile", default).
    QMap<QString, QString> colorVars;
    QMap<QString, QString> fontVars;
    QMap<QString, QString> imageFileVars;

    QString designName;
    QString backgroundImageFile;
    QString backgroundColor;
    int dlgWidth = 0;
    int dlgHeight = 0;
};

// Runs the skin file in a sandbox of its own in which the drawing and placing functions do
// nothing, collecting the declarations into info. A file that cannot be opened, or whose
// script fails, is reported to messages; whatever it declared before failing is kept. True
// when the whole file ran.
bool ReadSkinDesign(CSkinDesignInfo &info, const QString &skinPath, SkinMessageSink &messages);
