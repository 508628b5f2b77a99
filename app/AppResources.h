#pragma once

// Registers the pictures built into the study program's library (":/app/..."). A static
// library's resources are registered only on request; windows that use them call this.
void EnsureAppResources();
