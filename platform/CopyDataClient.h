#pragma once

#include <QString>
#include <QtGlobal>

// The sending end of the request messages. A receiver is found by its name: it exists when
// its socket in the runtime folder accepts a connection.

// The socket path of the receiver of that name, or an empty text when none is running.
QString FindCopyDataReceiver(const QString &name);

// Sends one message to the receiver at target (a path from FindCopyDataReceiver) and waits
// until the receiver has queued it, so that messages sent one after another are carried out
// in the order sent. A caller without a text sends the empty text. True when the receiver
// acknowledged the message; false when it is gone, refused the message or did not answer in
// time.
bool SendCopyData(const QString &target, quint32 code, const QString &text = QString());
