/*
 * Replaces the global new and delete operators of the program it is linked into, so that heap
 * requests made through them are counted. The forms of new end in Allocate, which adds to one
 * shared counter before asking the C library for memory; the throwing forms get there through
 * AllocateOrThrow. The forms of delete hand the pointer to free and count nothing. The difference
 * between two readings of AllocationCount is therefore the number of requests made in between, not
 * the memory still held.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Atomic because threads may allocate at the same time. It is initialized as a constant, so it is
// ready even for allocations made while other globals are constructed.
std::atomic<long long> allocations{0};

// Returns null on failure and never throws. A request is counted even if it then fails.
void* Allocate(std::size_t n, std::size_t align = 0) noexcept {
  // Relaxed order is enough: the number itself matters, and no other data is published through it.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which the callers would take for running out of memory.
  if (n == 0) n = 1;
  if (align <= alignof(std::max_align_t)) return std::malloc(n);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 40 bytes
  // aligned to 32 become 64.
  return std::aligned_alloc(align, (n + align - 1) / align * align);
}
void* AllocateOrThrow(std::size_t n, std::size_t align = 0) {
  if (void* p = Allocate(n, align)) return p;
  throw std::bad_alloc();
}
}  // namespace

long long AllocationCount() { return allocations.load(std::memory_order_relaxed); }

// The replacements pair malloc with free, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every form of the global operators, so each allocation pairs with its release.
void* operator new(std::size_t n) { return AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
// The nothrow forms call Allocate directly, so the caller sees null instead of an exception.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, static_cast<std::size_t>(a));
}
// free accepts null, as delete must, and takes memory from both malloc and aligned_alloc, so one
// body serves every form.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
