// The agent's frame reader over any byte stream a local peer may send.
//
// Input: a byte giving the size of the pieces the stream arrives in, then the stream.
// What must hold:
// - the messages do not depend on how the stream is cut into pieces;
// - a message's text is at most half its byte count and holds no NUL;
// - a frame announcing more than the cap ends the stream for good, and nothing of it is kept;
// - every message read, framed again, reads back as the same message.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"

#include "platform/CopyDataFrame.h"

#include <algorithm>
#include <vector>

namespace {

struct Outcome
{
    std::vector<CopyDataMessage> messages;
    bool refused = false;
};

bool SameMessages(const std::vector<CopyDataMessage> &a, const std::vector<CopyDataMessage> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CopyDataMessage &x, const CopyDataMessage &y) {
        return x.code == y.code && x.byteCount == y.byteCount && x.text == y.text;
    });
}

void Drain(CopyDataFrameReader &reader, Outcome &outcome)
{
    for (;;) {
        CopyDataMessage message;
        const CopyDataFrameReader::Status status = reader.Next(&message);
        if (status == CopyDataFrameReader::Status::NeedMore)
            return;
        if (status == CopyDataFrameReader::Status::Refused) {
            outcome.refused = true;
            return;
        }
        FUZZ_CHECK(!outcome.refused);
        outcome.messages.push_back(message);
    }
}

Outcome Read(const QByteArray &stream, qsizetype pieceSize)
{
    CopyDataFrameReader reader;
    Outcome outcome;
    for (qsizetype at = 0; at < stream.size(); at += pieceSize) {
        reader.Append(stream.mid(at, pieceSize));
        Drain(reader, outcome);
    }
    Drain(reader, outcome);
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const qsizetype pieceSize = 1 + input.Byte() % 64;
    const QByteArray stream = input.Rest();

    const Outcome whole = Read(stream, qMax<qsizetype>(1, stream.size()));
    const Outcome pieces = Read(stream, pieceSize);
    FUZZ_CHECK(pieces.refused == whole.refused);
    FUZZ_CHECK(SameMessages(pieces.messages, whole.messages));

    for (const CopyDataMessage &message : whole.messages) {
        FUZZ_CHECK(message.byteCount <= CopyDataFrame::kMaxByteCount);
        FUZZ_CHECK(message.text.size() * 2 <= qsizetype(message.byteCount));
        FUZZ_CHECK(!message.text.contains(QChar(0)));

        CopyDataFrameReader again;
        again.Append(CopyDataFrame::Encode(message.code, message.text));
        CopyDataMessage readBack;
        FUZZ_CHECK(again.Next(&readBack) == CopyDataFrameReader::Status::Message);
        FUZZ_CHECK(readBack.code == message.code && readBack.text == message.text);
    }
    return 0;
}
