/*
 * Lists the named skins of a folder, and for one selected skin holds its declared design together
 * with the learner's overrides from a user file. Select has to come before the other members; it
 * rereads both and clears modified_. ValueOf prefers the learner's non-empty value and falls back
 * to the design's. SetOverride edits only the overrides and marks them modified. SaveIfModified
 * writes them back for the learner, keyed by the skin's file name.
 */
#include "app/options/SkinPageModel.h"

#include <QDir>
#include <QFileInfo>

QList<SkinPageModel::Skin> SkinPageModel::ListSkins(const QString &currentSkinPath, SkinMessageSink &messages)
{
    QList<Skin> skins;
    const QDir folder = QFileInfo(currentSkinPath).absoluteDir();
    // Name filters match without regard to case, so "DEFAULT.LUA" made on Windows is found.
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.lua")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        CSkinDesignInfo design;
        ReadSkinDesign(design, file.absoluteFilePath(), messages);
        // A ".lua" file whose read design has an empty name is left out.
        if (!design.designName.isEmpty())
            skins.append({file.absoluteFilePath(), design.designName});
    }
    return skins;
}

QString SkinPageModel::FontText(int size, bool bold, bool italic, bool underline, bool strikeOut, const QString &face)
{
    // The flags are written as 0 or 1: size 12 with only bold gives "12, 1, 0, 0, 0, " followed by
    // the face.
    return QStringLiteral("%1, %2, %3, %4, %5, %6")
        .arg(size)
        .arg(int(bold))
        .arg(int(italic))
        .arg(int(underline))
        .arg(int(strikeOut))
        .arg(face);
}

QString SkinPageModel::ColorText(int red, int green, int blue)
{
    // Each channel becomes two uppercase hex digits, zero padded: 255, 8, 0 gives "FF0800".
    return QStringLiteral("%1%2%3")
        .arg(red, 2, 16, QChar(u'0'))
        .arg(green, 2, 16, QChar(u'0'))
        .arg(blue, 2, 16, QChar(u'0'))
        .toUpper();
}

void SkinPageModel::Select(const QString &skinPath, const QString &userFile, const QString &learner,
                           SkinMessageSink &messages)
{
    skinPath_ = skinPath;
    userFile_ = userFile;
    learner_ = learner;
    // Reset before reading, so nothing from the previously selected skin survives a read that
    // fills only part of the design.
    design_ = CSkinDesignInfo();
    ReadSkinDesign(design_, skinPath, messages);
    // The overrides are keyed by the skin's file name alone, not its folder.
    user_.Load(userFile, learner, QFileInfo(skinPath).fileName(), design_);
    modified_ = false;
}

QList<SkinPageModel::Variable> SkinPageModel::Variables() const
{
    QList<Variable> variables;
    if (!HasSkin())
        return variables;
    variables.append({BackColor, QStringLiteral("背景色")});
    variables.append({BackImage, QStringLiteral("背景画像")});
    // QMap keys iterate in sorted order, so the font and colour variables appear by name.
    for (auto it = design_.fontVars.keyBegin(); it != design_.fontVars.keyEnd(); ++it)
        variables.append({FontVar, *it});
    for (auto it = design_.colorVars.keyBegin(); it != design_.colorVars.keyEnd(); ++it)
        variables.append({ColorVar, *it});
    return variables;
}

SkinPageModel::Shown SkinPageModel::ValueOf(const Variable &variable) const
{
    auto fromMap = [](const QMap<QString, QString> &learner, const QMap<QString, QString> &declared,
                      const QString &name) {
        const QString own = learner.value(name);
        // An empty learner value counts as no override, so a value dropped by SetOverride falls
        // back to the skin's own.
        return own.isEmpty() ? Shown{declared.value(name), false} : Shown{own, true};
    };
    auto fromText = [](const QString &learner, const QString &declared) {
        return learner.isEmpty() ? Shown{declared, false} : Shown{learner, true};
    };
    switch (variable.kind) {
    case FontVar:
        return fromMap(user_.fontValues, design_.fontVars, variable.name);
    case ColorVar:
        return fromMap(user_.colorValues, design_.colorVars, variable.name);
    case BackImage:
        return fromText(user_.backgroundImage, design_.backgroundImageFile);
    case BackColor:
        return fromText(user_.backgroundColor, design_.backgroundColor);
    }
    return {};
}

void SkinPageModel::SetOverride(const Variable &variable, bool on, const QString &value)
{
    auto setIn = [&](QMap<QString, QString> &values) {
        // Switching off writes an empty value only where a key already exists, so that key is
        // saved empty; a name that was never overridden gains no key.
        if (on)
            values.insert(variable.name, value);
        else if (values.contains(variable.name))
            values.insert(variable.name, QString());
    };
    switch (variable.kind) {
    case FontVar:
        setIn(user_.fontValues);
        break;
    case ColorVar:
        setIn(user_.colorValues);
        break;
    case BackImage:
        user_.backgroundImage = on ? value : QString();
        break;
    case BackColor:
        user_.backgroundColor = on ? value : QString();
        break;
    }
    // Marked modified even when the value has not changed.
    modified_ = true;
}

bool SkinPageModel::SaveIfModified()
{
    if (!modified_ || !HasSkin())
        return true;
    // Cleared before the write, so a later call returns true without writing unless another
    // override is set.
    modified_ = false;
    return user_.Save(userFile_, learner_, QFileInfo(skinPath_).fileName());
}
