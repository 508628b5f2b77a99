#pragma once

#include <cstddef>
#include <new>

// Memory for large buffers (a listing of a million questions, a file's text) backed by 2 MiB
// pages where the kernel allows it. Every fresh 4 KiB page costs a fault when first
// touched, and on a virtual machine each fault is dear: a buffer of a few hundred
// megabytes faulted page by page took longer than the work done in it. Small buffers come
// from the ordinary heap.
namespace HugePages {

// Buffers from this size on are mapped for huge pages.
inline constexpr size_t kThreshold = size_t(2) << 20;

// Memory of bytes (at least kThreshold), aligned to a huge page; nullptr when none is left.
void *Map(size_t bytes);
// Gives back what Map(bytes) gave.
void Unmap(void *data, size_t bytes);
// Asks that the whole huge pages inside a buffer someone else allocated be backed by huge
// pages when first touched; only a hint, pages already touched stay as they are.
void Advise(const void *data, size_t bytes);

} // namespace HugePages

// A standard allocator that maps large blocks with HugePages::Map.
template <class T>
class HugePageAllocator
{
public:
    using value_type = T;

    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U> &) noexcept
    {
    }

    T *allocate(size_t n)
    {
        const size_t bytes = n * sizeof(T);
        if (bytes < HugePages::kThreshold)
            return static_cast<T *>(::operator new(bytes));
        if (void *data = HugePages::Map(bytes))
            return static_cast<T *>(data);
        throw std::bad_alloc();
    }

    void deallocate(T *data, size_t n) noexcept
    {
        const size_t bytes = n * sizeof(T);
        if (bytes < HugePages::kThreshold)
            ::operator delete(data);
        else
            HugePages::Unmap(data, bytes);
    }

    template <class U>
    bool operator==(const HugePageAllocator<U> &) const noexcept
    {
        return true;
    }
};
