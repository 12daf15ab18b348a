#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

/** Turns the signals that end a program from outside (SIGINT from a terminal's Ctrl-C,
    SIGTERM from a session or a service manager, SIGHUP from a closed terminal) into one
    call on the message thread, where the program can save and quit cleanly. A second such
    signal ends the program at once, as it would have without this object.

    On Linux and BSD the handler writes a byte into a pipe that JUCE's event loop watches,
    so the waiting costs nothing; on macOS, whose run loop JUCE offers no such hook into, a
    timer looks for the handler's flag. Elsewhere there are no such signals to catch. */
class VelderQuitSignals
{
public:
    explicit VelderQuitSignals (std::function<void()> onQuitRequested);
    ~VelderQuitSignals();

private:
    class Watch;

    std::function<void()> onQuit;
    std::unique_ptr<Watch> watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderQuitSignals)
};
