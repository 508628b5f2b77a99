// The skin design reader over any skin file: what the skin options page, the skin menu and
// every skin load read from a skin before it is shown.
//
// What must hold: the reader ends within the script limits, a file whose script fails is
// reported, nothing in the skin's folder is made, changed or removed, and the colours and
// fonts the skin declares are read without harm.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"

#include "study/skin/CSkinDesignInfo.h"
#include "study/skin/SkinColor.h"
#include "study/skin/SkinFont.h"
#include "study/skin/SkinMessageSink.h"

#include <QDir>
#include <QElapsedTimer>

namespace {

constexpr qint64 kTimeLimitMs = 20'000;

class CountedMessages : public SkinMessageSink
{
public:
    int count = 0;
    void ShowMessage(const QString &, const QString &) override { ++count; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool inFolder = QDir::setCurrent(fuzz::Folder());
    FUZZ_CHECK(inFolder);
    const QByteArray skin(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = fuzz::FilePath(QStringLiteral("fuzz.lua"));
    fuzz::WriteBytes(path, skin);

    QElapsedTimer timer;
    timer.start();
    CSkinDesignInfo info;
    CountedMessages messages;
    const bool ran = ReadSkinDesign(info, path, messages);
    FUZZ_CHECK(timer.elapsed() < kTimeLimitMs);
    FUZZ_CHECK(ran || messages.count > 0);
    FUZZ_CHECK(fuzz::Entries(fuzz::Folder()) == QStringList{QStringLiteral("fuzz.lua")});
    FUZZ_CHECK(fuzz::ReadBytes(path) == skin);

    for (const QString &color : info.colorVars)
        FUZZ_CHECK(ParseHexColor(color).ToText().size() == 6);
    SkinFontSpec spec;
    for (const QString &font : info.fontVars)
        ParseFontSpec(font, spec);
    ParseHexColor(info.backgroundColor);
    return 0;
}
