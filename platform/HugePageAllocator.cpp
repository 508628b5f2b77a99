/*
 * Maps large buffers aligned to 2 MiB with mmap, asks the kernel for huge pages with madvise, and
 * unmaps them by the same rounded length.
 */
#include "platform/HugePageAllocator.h"

#include <cstdint>
#include <sys/mman.h>

namespace {

// 2 MiB; RoundUp depends on this being a power of two for its mask.
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

uintptr_t RoundUp(uintptr_t value)
{
    return (value + kHugePage - 1) & ~(kHugePage - 1);
}

} // namespace

namespace HugePages {

void *Map(size_t bytes)
{
    // Mapped a huge page larger, so that an aligned start can be cut out of it.
    const size_t length = RoundUp(bytes);
    void *raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const uintptr_t start = uintptr_t(raw);
    // Example: a mapping that starts 1 MiB past a boundary loses its first 1 MiB here and its last
    // 1 MiB below, leaving exactly length aligned bytes.
    const uintptr_t aligned = RoundUp(start);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (const uintptr_t tail = start + kHugePage - aligned; tail > 0)
        munmap(reinterpret_cast<void *>(aligned + length), tail);
    void *data = reinterpret_cast<void *>(aligned);
    madvise(data, length, MADV_HUGEPAGE);
    return data;
}

void Unmap(void *data, size_t bytes)
{
    munmap(data, RoundUp(bytes));
}

void Advise(const void *data, size_t bytes)
{
    const uintptr_t first = RoundUp(uintptr_t(data));
    const uintptr_t end = (uintptr_t(data) + bytes) & ~(kHugePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
}

} // namespace HugePages
