#pragma once

// Registers the pictures built into the platform library (":/platform/..."). A static
// library's resources are registered only on request; windows that use them call this.
void EnsurePlatformResources();
