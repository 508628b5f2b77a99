/*
 * Runs FcInit on its own thread and hands back its future.
 */
#include "platform/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

std::future<void> FontConfigPreload::Start()
{
    return std::async(std::launch::async, [] { FcInit(); });
}
