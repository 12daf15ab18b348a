// The stand-alone app's quit signals: the handler's byte wakes the message loop, which calls
// the app once; the handlers in place before come back when the app lets go.
#include "framework/app/VelderQuitSignals.h"
#include "tests/standalone/MessagePump.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{
using Handler = void (*) (int);

Handler handlerOf (int signalNumber)
{
    struct sigaction action = {};
    sigaction (signalNumber, nullptr, &action);
    return action.sa_handler;
}

TEST (QuitSignals, EachSignalReachesTheMessageThreadOnceAndTheOldHandlersReturn)
{
    for (const auto signalNumber : { SIGINT, SIGTERM, SIGHUP })
    {
        const auto before = handlerOf (signalNumber);
        auto calls = 0;
        {
            VelderQuitSignals signals ([&calls] { ++calls; });
            pumpMessages (50);
            EXPECT_EQ (calls, 0) << signalNumber;

            ASSERT_EQ (std::raise (signalNumber), 0);
            for (auto waited = 0; calls == 0 && waited < 2000; waited += 10)
                pumpMessages (10);
            EXPECT_EQ (calls, 1) << signalNumber;

            // The first signal put the default back: a second would end a hung program.
            EXPECT_EQ (handlerOf (signalNumber), SIG_DFL) << signalNumber;
            pumpMessages (50);
            EXPECT_EQ (calls, 1) << signalNumber;
        }
        EXPECT_EQ (handlerOf (signalNumber), before) << signalNumber;
    }
}
} // namespace
