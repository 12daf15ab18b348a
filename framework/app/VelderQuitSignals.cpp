/*
 * Installs one handler for SIGINT, SIGTERM and SIGHUP that only sets a flag and, on Linux and BSD,
 * writes a byte into a pipe; a Watch then takes the flag on the message thread and calls the
 * stored callback. The constructor clears the flag and creates the Watch before installing the
 * handlers, so the pipe is watched before any signal arrives. The destructor puts the previous
 * actions back before destroying the Watch.
 */
#include "framework/app/VelderQuitSignals.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC

 #include <array>
 #include <cerrno>
 #include <csignal>

 #include <fcntl.h>
 #include <unistd.h>

namespace
{
volatile std::sig_atomic_t quitRequested = 0;
volatile std::sig_atomic_t wakeUpPipe = -1; // the write end, or -1 where a timer looks for the flag

extern "C" void requestQuit (int)
{
    // write can change errno, which the interrupted code may be about to read, so the handler
    // restores it.
    const auto savedErrno = errno;
    quitRequested = 1;
    if (wakeUpPipe >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = write (wakeUpPipe, &byte, 1);
    }
    errno = savedErrno;
}

constexpr std::array<int, 3> quitSignals { SIGINT, SIGTERM, SIGHUP };
// The actions in place before the constructor ran, one per entry of quitSignals, which the
// destructor puts back.
std::array<struct sigaction, quitSignals.size()> previousActions {};

/** The handler's flag taken, once. */
bool takeQuitRequest()
{
    // A signal landing between this test and the clear merges into the request being taken.
    if (quitRequested == 0)
        return false;
    quitRequested = 0;
    return true;
}
} // namespace

 #if JUCE_MAC
class VelderQuitSignals::Watch : private juce::Timer
{
public:
    explicit Watch (std::function<void()>& onQuitToCall) : onQuit (onQuitToCall) { startTimer (50); }
    ~Watch() override { stopTimer(); }

private:
    void timerCallback() override
    {
        if (takeQuitRequest())
        {
            // The timer stops for good: after SA_RESETHAND a second signal ends the program, so no
            // later request needs watching.
            stopTimer();
            if (onQuit != nullptr)
                onQuit();
        }
    }

    std::function<void()>& onQuit;
};
 #else
class VelderQuitSignals::Watch
{
public:
    explicit Watch (std::function<void()>& onQuitToCall) : onQuit (onQuitToCall)
    {
        int ends[2];
        if (pipe (ends) != 0)
            return;
        for (const auto end : ends)
        {
            fcntl (end, F_SETFD, FD_CLOEXEC);
            // Non-blocking ends keep the handler's write from stalling on a full pipe and let
            // drain stop once the pipe is empty.
            fcntl (end, F_SETFL, fcntl (end, F_GETFL) | O_NONBLOCK);
        }
        readEnd = ends[0];
        writeEnd = ends[1];
        juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int) { drain(); });
        // Published last, after the callback is registered, so the handler only writes into a pipe
        // that is already watched.
        wakeUpPipe = writeEnd;
    }

    ~Watch()
    {
        if (readEnd < 0)
            return;
        // Withdrawn first, so the handler stops writing before the ends are closed.
        wakeUpPipe = -1;
        juce::LinuxEventLoop::unregisterFdCallback (readEnd);
        close (readEnd);
        close (writeEnd);
    }

private:
    void drain()
    {
        char bytes[16];
        // Empties the pipe, so the bytes of several signals lead to one call.
        while (read (readEnd, bytes, sizeof (bytes)) > 0)
        {
        }
        if (takeQuitRequest() && onQuit != nullptr)
            onQuit();
    }

    std::function<void()>& onQuit;
    int readEnd = -1, writeEnd = -1;
};
 #endif

VelderQuitSignals::VelderQuitSignals (std::function<void()> onQuitRequested)
    : onQuit (std::move (onQuitRequested))
{
    quitRequested = 0;
    watch = std::make_unique<Watch> (onQuit);

    struct sigaction action = {};
    action.sa_handler = requestQuit;
    sigemptyset (&action.sa_mask);
    // Once caught, the default returns: a second signal ends a program that hangs.
    action.sa_flags = static_cast<int> (SA_RESETHAND);

    for (size_t i = 0; i < quitSignals.size(); ++i)
        sigaction (quitSignals[i], &action, &previousActions[i]);
}

VelderQuitSignals::~VelderQuitSignals()
{
    for (size_t i = 0; i < quitSignals.size(); ++i)
        sigaction (quitSignals[i], &previousActions[i], nullptr);
    watch = nullptr;
}

#else

class VelderQuitSignals::Watch
{
};

VelderQuitSignals::VelderQuitSignals (std::function<void()> onQuitRequested)
    : onQuit (std::move (onQuitRequested))
{
}

VelderQuitSignals::~VelderQuitSignals() = default;

#endif
