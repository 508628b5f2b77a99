#pragma once

// The platform family the design distinguishes: 1 for the old 9x family, 2 for the NT
// family. Only the latter's behaviour exists here, so this is always 2.
constexpr int kPlatformNtFamily = 2;
inline int GetOsPlatformId()
{
    return kPlatformNtFamily;
}
