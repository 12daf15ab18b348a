#pragma once

#include <juce_events/juce_events.h>

// JUCE's own step of its message loop, which delivers one message posted to the message
// thread (asynchronous alerts, change messages, timers). Tests call it because the product
// library is built without modal loops, so MessageManager::runDispatchLoopUntil is not
// available. JUCE 7.0.6 moved it into juce::detail.
#if JUCE_VERSION >= 0x070006
namespace juce::detail
#else
namespace juce
#endif
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Delivers one waiting message; false when none was waiting. */
inline bool dispatchNextSystemMessage()
{
#if JUCE_VERSION >= 0x070006
    return juce::detail::dispatchNextMessageOnSystemQueue (true);
#else
    return juce::dispatchNextMessageOnSystemQueue (true);
#endif
}
