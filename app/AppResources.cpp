#include "app/AppResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitAppResources()
{
    Q_INIT_RESOURCE(app);
}

void EnsureAppResources()
{
    static const bool done = (InitAppResources(), true);
    Q_UNUSED(done);
}
