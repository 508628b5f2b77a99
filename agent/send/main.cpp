// ZelAgentSend CODE [TEXT]: sends one request to the running speech agent, as the study
// program does. For scripts and end-to-end tests; it is not installed.
#include "agent/CAgentDlg.h"
#include "platform/CopyDataClient.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool ok = false;
    const uint code = arguments.size() >= 2 ? arguments.at(1).toUInt(&ok) : 0;
    if (!ok || arguments.size() > 3) {
        std::fprintf(stderr, "usage: ZelAgentSend CODE [TEXT]\n");
        return 2;
    }
    const QString target = FindCopyDataReceiver(CAgentDlg::kReceiverName);
    if (target.isEmpty()) {
        std::fprintf(stderr, "ZelAgent が見つかりません\n");
        return 1;
    }
    return SendCopyData(target, code, arguments.value(2)) ? 0 : 1;
}
