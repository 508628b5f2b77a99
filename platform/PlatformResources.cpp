#include "platform/PlatformResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitPlatformResources()
{
    Q_INIT_RESOURCE(platform);
}

void EnsurePlatformResources()
{
    static const bool done = (InitPlatformResources(), true);
    Q_UNUSED(done);
}
