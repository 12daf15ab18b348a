#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own step of its message loop; the product library is built without modal loops,
// so MessageManager::runDispatchLoopUntil is not available to tests.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Delivers the messages posted to the message thread (asynchronous alerts, change
    messages, timers) for the given time. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
