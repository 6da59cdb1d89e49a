#pragma once
// Counts the program's heap allocations, for benchmarks that report allocations per frame or per
// tap. Include it in exactly one source file of a benchmark program: it replaces the global
// allocation functions.

#include <atomic>
#include <cstdlib>
#include <new>

namespace sgbench {

inline std::atomic<unsigned long long> g_allocations{0};

/// Allocations made by the program so far.
inline unsigned long long allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

inline void* allocate(std::size_t size, std::size_t align = 0) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (align > alignof(std::max_align_t)) {
        size = (size + align - 1) / align * align;
        return std::aligned_alloc(align, size);
    }
    return std::malloc(size);
}

// Out of line, so that the compiler does not pair a free() with the inlined operator new.
[[gnu::noinline]] inline void release(void* p) noexcept {
    std::free(p);
}

}  // namespace sgbench

// Every allocation of the program goes through these, so a frame's allocations can be counted.
void* operator new(std::size_t size) {
    if (void* p = sgbench::allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = sgbench::allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return sgbench::allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return sgbench::allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = sgbench::allocate(size, static_cast<std::size_t>(align))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = sgbench::allocate(size, static_cast<std::size_t>(align))) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    sgbench::release(p);
}
void operator delete[](void* p) noexcept {
    sgbench::release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    sgbench::release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    sgbench::release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    sgbench::release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    sgbench::release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    sgbench::release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    sgbench::release(p);
}
