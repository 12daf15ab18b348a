#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Turns the signals that end a program from outside (SIGINT from a terminal's Ctrl-C,
    SIGTERM from a session or a service manager, SIGHUP from a closed terminal) into one
    call on the message thread, where the program can save and quit cleanly. The handler
    only raises a flag; a timer on the message thread picks it up. A second such signal
    ends the program at once, as it would have without this object. */
class VelderQuitSignals : private juce::Timer
{
public:
    explicit VelderQuitSignals (std::function<void()> onQuitRequested);
    ~VelderQuitSignals() override;

private:
    void timerCallback() override;

    std::function<void()> onQuit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderQuitSignals)
};
