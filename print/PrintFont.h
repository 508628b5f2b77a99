#pragma once

#include <QString>

class IniDocument;

// The font of one printed text, as templates keep it: a Windows face name, the size in
// tenths of a point and the text colour as 0x00BBGGRR. The character set, precisions,
// quality and pitch of the font are fixed and so not kept.
struct PrintFont
{
    static constexpr int kBold = 700;
    static constexpr int kNormal = 400;
    static constexpr int kMaxFaceLength = 31;

    int color = 0;
    int size = 0; // tenths of a point
    QString faceName;
    int weight = kNormal;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    // The font of a template that has not read its file: "ＭＳ ゴシック", normal weight.
    static PrintFont Default(int size, bool underline = false);

    // The character height on a 96-dpi screen: whole points first, then rounded to pixels.
    int PixelHeight() const;

    // The same font with its size multiplied by scale, never below 1.
    PrintFont Scaled(double scale) const;

    // Writes or reads the seven keys "<base>_height" ... "<base>_color". Sheet templates
    // write the face name in double quotes, card templates as it stands. A missing key
    // takes the value of missing: for sheet templates 0, false and the empty face.
    void Save(IniDocument &document, const QString &section, const QString &base, bool quoteFace = true) const;
    void Load(const IniDocument &document, const QString &section, const QString &base,
              const PrintFont &missing = Missing());

    // What a sheet template reads for a font whose keys are absent.
    static PrintFont Missing();

    bool operator==(const PrintFont &) const = default;
};
