// The heap the benchmarks read: every allocation of the process, Qt's and SQLite's
// included, passes through these replacements of the C library's allocator, which
// keep the bytes in use and their highest mark. The allocator's own statistics give
// no highest mark, and a peak is what a large list's refill must keep down.
#include "BenchSupport.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* p);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};

void added(void* p) {
    if (!p) return;
    const auto size = static_cast<long long>(malloc_usable_size(p));
    const long long now = g_inUse.fetch_add(size) + size;
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void removed(void* p) {
    if (p) g_inUse.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
}

void* aligned(size_t alignment, size_t size) {
    void* p = __libc_memalign(alignment, size);
    added(p);
    return p;
}

} // namespace

extern "C" {

void* malloc(size_t size) {
    void* p = __libc_malloc(size);
    added(p);
    return p;
}

void free(void* p) {
    removed(p);
    __libc_free(p);
}

void* calloc(size_t count, size_t size) {
    void* p = __libc_calloc(count, size);
    added(p);
    return p;
}

void* realloc(void* p, size_t size) {
    const size_t before = p ? malloc_usable_size(p) : 0;
    void* q = __libc_realloc(p, size);
    // A failed realloc keeps the old block; a zero size frees it.
    if (!q && size != 0) return q;
    g_inUse.fetch_sub(static_cast<long long>(before));
    added(q);
    return q;
}

void* reallocarray(void* p, size_t count, size_t size) {
    size_t bytes;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, bytes);
}

void* memalign(size_t alignment, size_t size) {
    return aligned(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    return aligned(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = aligned(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(size_t size) {
    return aligned(4096, size);
}

void* pvalloc(size_t size) {
    return aligned(4096, (size + 4095) & ~size_t(4095));
}

} // extern "C"

double heapInUse() {
    return double(g_inUse.load());
}

double heapPeak() {
    return double(g_peak.load());
}

void resetHeapPeak() {
    g_peak.store(g_inUse.load());
}
