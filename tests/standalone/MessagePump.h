#pragma once

#include "tests/support/SystemMessageQueue.h"

/** Delivers the messages posted to the message thread (asynchronous alerts, change
    messages, timers) for the given time. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! dispatchNextSystemMessage())
            juce::Thread::sleep (1);
}
