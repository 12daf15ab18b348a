/*
 * Replaces the C library's allocation, lock, wait and sleep functions and every replaceable
 * operator new and delete with versions that count the call on the calling thread while that
 * thread's guard is armed, then forward to glibc. A RealtimeGuard clears this thread's counters
 * and arms them when constructed, and disarms them when destroyed. The counts stay readable after
 * that until the next guard on the same thread clears them. The replacements are compiled only on
 * Linux with glibc and no sanitizer, because they forward to glibc's __libc_ entry points.
 * Elsewhere isActive() reports false and the counters stay at zero.
 */
#include "tests/support/RealtimeGuard.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // GCC announces AddressSanitizer and ThreadSanitizer with these macros. Clang reports them, and
 // MemorySanitizer too, through __has_feature in the branch below.
 #define CORVANE_GUARD_INTERPOSES 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define CORVANE_GUARD_INTERPOSES 0
 #endif
#endif

#ifndef CORVANE_GUARD_INTERPOSES
 #if defined(__linux__) && defined(__GLIBC__)
  // Only glibc exports the __libc_ allocator entry points that the replacements forward to.
  #define CORVANE_GUARD_INTERPOSES 1
 #else
  #define CORVANE_GUARD_INTERPOSES 0
 #endif
#endif

namespace
{
// Plain thread-locals with constant initialisers: reading them never allocates, so the
// replacements below can use them even while the C library is starting a thread.
thread_local bool armed = false;
// The counters are per thread, so allocations on the message thread or on timer threads never
// reach the audio thread's totals.
thread_local std::size_t heapCount = 0;
thread_local std::size_t blockingCount = 0;
// This holds a string literal naming the first counted call, so nothing ever has to free it.
thread_local const char* firstCall = nullptr;

#if CORVANE_GUARD_INTERPOSES
inline void countHeap (const char* name) noexcept
{
    // A disarmed thread returns before touching any counter, so nothing is counted while no guard
    // lives on the thread.
    if (! armed)
        return;
    ++heapCount;
    // Only the first violation's name is kept; later calls just add to the count.
    if (firstCall == nullptr)
        firstCall = name;
}

inline void countBlocking (const char* name) noexcept
{
    if (! armed)
        return;
    ++blockingCount;
    if (firstCall == nullptr)
        firstCall = name;
}
#endif
} // namespace

namespace corvane::test
{
RealtimeGuard::RealtimeGuard() noexcept
{
    // Clearing before arming keeps counts left by an earlier guard on this thread out of this
    // guard's totals.
    clear();
    armed = true;
}

RealtimeGuard::~RealtimeGuard()
{
    // Disarming leaves the counts in place; only clear() or the next guard resets them.
    armed = false;
}

std::size_t RealtimeGuard::heapCalls() const noexcept { return heapCount; }
std::size_t RealtimeGuard::blockingCalls() const noexcept { return blockingCount; }
// Returns an empty string rather than null, so a caller can stream the result straight into a test
// message.
const char* RealtimeGuard::firstViolation() const noexcept { return firstCall != nullptr ? firstCall : ""; }

void RealtimeGuard::clear() noexcept
{
    heapCount = 0;
    blockingCount = 0;
    firstCall = nullptr;
}

bool RealtimeGuard::isActive() noexcept { return CORVANE_GUARD_INTERPOSES != 0; }
} // namespace corvane::test

#if CORVANE_GUARD_INTERPOSES
 #include <dlfcn.h>
 #include <pthread.h>
 #include <semaphore.h>
 #include <time.h>
 #include <unistd.h>

// glibc's own entry points of its allocator, so the replacements need no lookup.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void __libc_free (void*);
void* __libc_memalign (size_t, size_t);
void* __libc_valloc (size_t);
}

namespace
{
template <typename Fn>
Fn next (Fn, const char* name) noexcept
{
    // RTLD_NEXT finds the next definition after this program's own, which is the C library's real
    // function. The Fn argument only supplies the pointer type.
    return reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name));
}

void* alignedAllocation (std::size_t alignment, std::size_t size) noexcept
{
    // Forwards straight to glibc without counting, so each public aligned entry point counts its
    // own call exactly once.
    return __libc_memalign (alignment, size);
}
} // namespace

//==============================================================================
extern "C"
{
void* malloc (size_t size)
{
    countHeap ("malloc");
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    countHeap ("calloc");
    return __libc_calloc (count, size);
}

void* realloc (void* p, size_t size)
{
    countHeap ("realloc");
    return __libc_realloc (p, size);
}

void free (void* p)
{
    // Freeing null reaches no allocator, so it is not counted, but the call is still forwarded.
    if (p != nullptr)
        countHeap ("free");
    __libc_free (p);
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
    countHeap ("posix_memalign");
    // The alignment must be a power of two and a multiple of the pointer size. On a 64-bit build,
    // 24 fails the power-of-two test and 4 fails the multiple test. The call is counted even when
    // it is rejected, and the error is returned rather than set in errno.
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL
    auto* p = alignedAllocation (alignment, size);
    if (p == nullptr)
        return 12; // ENOMEM
    *result = p;
    return 0;
}

void* aligned_alloc (size_t alignment, size_t size)
{
    countHeap ("aligned_alloc");
    return alignedAllocation (alignment, size);
}

void* memalign (size_t alignment, size_t size)
{
    countHeap ("memalign");
    return alignedAllocation (alignment, size);
}

void* valloc (size_t size)
{
    countHeap ("valloc");
    return __libc_valloc (size);
}

//==============================================================================
// args is the call's whole parenthesised argument list.
// NOLINTBEGIN(bugprone-macro-parentheses)
 #define CORVANE_FORWARD_BLOCKING(ret, name, params, args) \
  ret name params                                          \
  {                                                        \
   countBlocking (#name);                                  \
   static const auto real = next (&name, #name);           \
   return real args;                                       \
  }
// NOLINTEND(bugprone-macro-parentheses)

CORVANE_FORWARD_BLOCKING (int, pthread_mutex_lock, (pthread_mutex_t * m), (m))
CORVANE_FORWARD_BLOCKING (int, pthread_mutex_trylock, (pthread_mutex_t * m), (m))
CORVANE_FORWARD_BLOCKING (int, pthread_mutex_timedlock, (pthread_mutex_t * m, const struct timespec* t), (m, t))
CORVANE_FORWARD_BLOCKING (int, pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
CORVANE_FORWARD_BLOCKING (int, pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
CORVANE_FORWARD_BLOCKING (int, pthread_rwlock_tryrdlock, (pthread_rwlock_t * l), (l))
CORVANE_FORWARD_BLOCKING (int, pthread_rwlock_trywrlock, (pthread_rwlock_t * l), (l))
CORVANE_FORWARD_BLOCKING (int, pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m))
CORVANE_FORWARD_BLOCKING (int, pthread_cond_timedwait, (pthread_cond_t * c, pthread_mutex_t* m, const struct timespec* t), (c, m, t))
CORVANE_FORWARD_BLOCKING (int, sem_wait, (sem_t * s), (s))
CORVANE_FORWARD_BLOCKING (int, sem_timedwait, (sem_t * s, const struct timespec* t), (s, t))
CORVANE_FORWARD_BLOCKING (int, usleep, (useconds_t u), (u))
CORVANE_FORWARD_BLOCKING (int, nanosleep, (const struct timespec* t, struct timespec* r), (t, r))
CORVANE_FORWARD_BLOCKING (int, clock_nanosleep, (clockid_t c, int f, const struct timespec* t, struct timespec* r), (c, f, t, r))
CORVANE_FORWARD_BLOCKING (unsigned int, sleep, (unsigned int s), (s))

 #undef CORVANE_FORWARD_BLOCKING
} // extern "C"

//==============================================================================
// Every replaceable form of operator new and delete goes through the counted functions.
void* operator new (std::size_t size)
{
    // A zero-size request still asks for one byte, so each call returns a distinct non-null
    // pointer. The counting happens inside malloc.
    if (auto* p = malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The array and nothrow forms also end in malloc, so each of them counts exactly once.
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }

void* operator new (std::size_t size, std::align_val_t alignment)
{
    // The aligned forms bypass malloc, so they count the call here themselves.
    countHeap ("operator new (aligned)");
    if (auto* p = alignedAllocation (static_cast<std::size_t> (alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size, std::align_val_t alignment) { return operator new (size, alignment); }

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    countHeap ("operator new (aligned)");
    return alignedAllocation (static_cast<std::size_t> (alignment), size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept
{
    return operator new (size, alignment, tag);
}

// Every form of delete ends in the counting free, so sized and aligned deletes of null also stay
// uncounted.
void operator delete (void* p) noexcept { free (p); }
void operator delete[] (void* p) noexcept { free (p); }
void operator delete (void* p, std::size_t) noexcept { free (p); }
void operator delete[] (void* p, std::size_t) noexcept { free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { free (p); }
void operator delete (void* p, std::align_val_t) noexcept { free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { free (p); }
#endif
