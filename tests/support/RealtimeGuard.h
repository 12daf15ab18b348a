#pragma once

#include <cstddef>

namespace corvane::test
{
/** Counts what a real-time thread must never do, on the thread that creates the guard
    and only while it lives:

    - heap calls: malloc, calloc, realloc, free, posix_memalign, aligned_alloc, memalign,
      valloc and every form of operator new and delete (freeing a null pointer is not
      counted: it touches no allocator);
    - blocking calls: pthread mutex lock and trylock, rwlock locks, condition waits,
      semaphore waits and the sleeps (usleep, nanosleep, clock_nanosleep, sleep).

    Link the corvane_test_support library into the test program; its replacements of
    those functions count and then forward to the C library. Other threads are never
    counted, so background threads (the message thread, JUCE's timers) may do as they
    please while a test checks its audio thread.

        corvane::test::RealtimeGuard guard;
        processor.processBlock (buffer, midi);
        EXPECT_EQ (guard.heapCalls(), 0u) << guard.firstViolation();

    Under AddressSanitizer or ThreadSanitizer the sanitizer owns the allocator, so the
    replacements are left out and isActive() returns false; tests should then skip
    their counting checks. */
class RealtimeGuard
{
public:
    RealtimeGuard() noexcept;
    ~RealtimeGuard();

    RealtimeGuard (const RealtimeGuard&) = delete;
    RealtimeGuard& operator= (const RealtimeGuard&) = delete;

    std::size_t heapCalls() const noexcept;
    std::size_t blockingCalls() const noexcept;

    /** The name of the first counted call ("malloc", "pthread_mutex_lock", ...), or an
        empty string when there was none. */
    const char* firstViolation() const noexcept;

    /** Starts counting afresh. */
    void clear() noexcept;

    /** False when the replacements are not compiled in (sanitizer builds). */
    static bool isActive() noexcept;
};
} // namespace corvane::test
