// The text codec over any bytes: the decoding of every text file a user may have made
// (byte-order marks, UTF-8, CP932) and the CP932 conversion of exchanged files.
//
// What must hold:
// - valid UTF-8 without a byte-order mark reads as exactly its text;
// - a text read from CP932 is written back to CP932 without loss and reads the same again;
// - what we write in CP932 reads back to a text that writes the same bytes;
// - a text file never decodes to more characters than it has bytes.
#include "fuzz/support/FuzzCheck.h"

#include "platform/TextCodec.h"

namespace {

void CheckTextFile(const QByteArray &bytes)
{
    const QString text = TextCodec::DecodeTextFile(bytes);
    FUZZ_CHECK(text.size() <= bytes.size());
    // (The UTF-16 marks are no valid UTF-8.)
    if (TextCodec::IsValidUtf8(bytes) && !bytes.startsWith("\xEF\xBB\xBF"))
        FUZZ_CHECK(text.toUtf8() == bytes);
}

void CheckCp932(const QByteArray &bytes)
{
    const QString text = TextCodec::DecodeCp932(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        return; // bytes of no character: nothing to keep
    bool lossless = false;
    const QByteArray written = TextCodec::EncodeCp932(text, &lossless);
    FUZZ_CHECK(lossless);
    FUZZ_CHECK(TextCodec::DecodeCp932(written) == text);
}

void CheckCp932Writing(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    bool lossless = false;
    const QByteArray written = TextCodec::EncodeCp932(text, &lossless);
    if (lossless)
        FUZZ_CHECK(!written.contains('?') || text.contains(u'?'));
    const QString readBack = TextCodec::DecodeCp932(written);
    FUZZ_CHECK(!readBack.contains(QChar::ReplacementCharacter));
    FUZZ_CHECK(TextCodec::EncodeCp932(readBack) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CheckTextFile(bytes);
    CheckCp932(bytes);
    CheckCp932Writing(bytes);
    return 0;
}
