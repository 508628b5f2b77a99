#include "urlfetch/NetworkPageFetch.h"

// The module's one entry: a page fetch, which the caller deletes.
extern "C" Q_DECL_EXPORT PageFetch *ZelCreatePageFetch()
{
    return new NetworkPageFetch;
}
