#include "platform/LoginUserName.h"

#include <pwd.h>
#include <unistd.h>

QString LoginUserName()
{
    // The account database first: the environment may have been changed by a shell.
    if (const passwd *account = getpwuid(getuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}
