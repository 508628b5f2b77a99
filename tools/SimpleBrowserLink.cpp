/*
 * Drives the browser program through a QProcess. Open starts it with the rectangle and address as
 * five command-line arguments, Go writes each later address to its input as a UTF-8 line, and
 * ReadReports copies every well-formed "rect" line from its output into rect_, so the last
 * reported rectangle outlives the process. Close ends the input, waits, kills the program if it
 * lingers, then reads what it left. The static pairs Arguments/ReadArguments and
 * RectLine/ReadRectLine write and parse the same formats, one side each.
 */
#include "tools/SimpleBrowserLink.h"

#include "platform/Trace.h"

namespace {

constexpr int kCloseWaitMsec = 3000;
const QByteArray kRectWord = "rect";

} // namespace

SimpleBrowserLink::SimpleBrowserLink(const QString &program, QObject *parent)
    : QObject(parent)
    , program_(program)
{
    // Error output is forwarded to this program's own stderr, so the read channel carries only the
    // reports.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&process_, &QProcess::readyReadStandardOutput, this, &SimpleBrowserLink::ReadReports);
    // The output still buffered is read before Closed is emitted, so a listener already sees the
    // final rectangle.
    connect(&process_, &QProcess::finished, this, [this] {
        ReadReports();
        emit Closed();
    });
}

SimpleBrowserLink::~SimpleBrowserLink()
{
    // Closing here can block the destructor for up to twice kCloseWaitMsec.
    Close();
}

bool SimpleBrowserLink::IsOpen() const
{
    return process_.state() != QProcess::NotRunning;
}

void SimpleBrowserLink::Go(const QString &address)
{
    // One address per line: one that holds a line break is no address at all.
    if (IsOpen() && !address.contains(u'\n') && !address.contains(u'\r'))
        process_.write(address.toUtf8() + '\n');
}

bool SimpleBrowserLink::Open(const BrowserWindowRect &place, const QString &address)
{
    Close();
    // rect_ takes place before the start, so even a failed start leaves the asked-for rectangle as
    // CurrentRect.
    rect_ = place;
    process_.start(program_, Arguments(place, address));
    if (!process_.waitForStarted()) {
        TraceErrorPrintf("cannot start %s : %s\n", qPrintable(program_), qPrintable(process_.errorString()));
        return false;
    }
    started_ = true;
    return true;
}

void SimpleBrowserLink::Close()
{
    if (!IsOpen())
        return;
    // The end of its input tells the program to close its window and end.
    process_.closeWriteChannel();
    // A program that has not ended within 3000 ms of its input closing is killed, then waited for
    // once more.
    if (!process_.waitForFinished(kCloseWaitMsec)) {
        process_.kill();
        process_.waitForFinished(kCloseWaitMsec);
    }
    // Reports written just before the end are still in the buffer and would otherwise be lost.
    ReadReports();
}

void SimpleBrowserLink::ReadReports()
{
    while (process_.canReadLine()) {
        BrowserWindowRect rect;
        // trimmed drops the line's "\n" (and any "\r"); a line that is not a rect report leaves
        // rect_ unchanged.
        if (ReadRectLine(process_.readLine().trimmed(), rect))
            rect_ = rect;
    }
}

QStringList SimpleBrowserLink::Arguments(const BrowserWindowRect &place, const QString &address)
{
    return {QString::number(place.left), QString::number(place.top), QString::number(place.right),
            QString::number(place.bottom), address};
}

bool SimpleBrowserLink::ReadArguments(const QStringList &arguments, BrowserWindowRect &place, QString &address)
{
    if (arguments.size() != 5)
        return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = arguments[i].toInt(&ok);
        if (!ok)
            return false;
    }
    place = BrowserWindowRect{values[0], values[1], values[2], values[3]};
    address = arguments[4];
    return true;
}

QByteArray SimpleBrowserLink::RectLine(const BrowserWindowRect &rect)
{
    return kRectWord + ' ' + QByteArray::number(rect.left) + ' ' + QByteArray::number(rect.top) + ' '
        + QByteArray::number(rect.right) + ' ' + QByteArray::number(rect.bottom) + '\n';
}

bool SimpleBrowserLink::ReadRectLine(const QByteArray &line, BrowserWindowRect &rect)
{
    // "rect 10 20 810 620" splits into five words; a doubled space gives an empty sixth word, so
    // the line is refused.
    const QList<QByteArray> words = line.split(' ');
    if (words.size() != 5 || words[0] != kRectWord)
        return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = words[i + 1].toInt(&ok);
        if (!ok)
            return false;
    }
    rect = BrowserWindowRect{values[0], values[1], values[2], values[3]};
    return true;
}
