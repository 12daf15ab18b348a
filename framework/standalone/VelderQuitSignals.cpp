#include "framework/standalone/VelderQuitSignals.h"

#if JUCE_WINDOWS
// A Windows GUI program gets no console signals: the end of a session reaches it as a
// window message, which JUCE already turns into a quit request.
VelderQuitSignals::VelderQuitSignals (std::function<void()> onQuitRequested)
    : onQuit (std::move (onQuitRequested))
{
}

VelderQuitSignals::~VelderQuitSignals() = default;

void VelderQuitSignals::timerCallback() {}
#else
 #include <array>
 #include <csignal>

namespace
{
volatile std::sig_atomic_t quitRequested = 0;

extern "C" void requestQuit (int)
{
    quitRequested = 1;
}

constexpr std::array<int, 3> quitSignals { SIGINT, SIGTERM, SIGHUP };
std::array<struct sigaction, quitSignals.size()> previousActions {};
} // namespace

VelderQuitSignals::VelderQuitSignals (std::function<void()> onQuitRequested)
    : onQuit (std::move (onQuitRequested))
{
    quitRequested = 0;

    struct sigaction action = {};
    action.sa_handler = requestQuit;
    sigemptyset (&action.sa_mask);
    // Once caught, the default returns: a second signal ends a program that hangs.
    action.sa_flags = static_cast<int> (SA_RESETHAND);

    for (size_t i = 0; i < quitSignals.size(); ++i)
        sigaction (quitSignals[i], &action, &previousActions[i]);

    startTimer (50);
}

VelderQuitSignals::~VelderQuitSignals()
{
    stopTimer();

    for (size_t i = 0; i < quitSignals.size(); ++i)
        sigaction (quitSignals[i], &previousActions[i], nullptr);
}

void VelderQuitSignals::timerCallback()
{
    if (quitRequested == 0)
        return;

    quitRequested = 0;
    stopTimer();

    if (onQuit != nullptr)
        onQuit();
}
#endif
