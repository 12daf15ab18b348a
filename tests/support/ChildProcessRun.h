#pragma once

#include <juce_core/juce_core.h>

namespace corvane::test
{
/** What a program run by a test printed (stdout and stderr together) and how it ended. */
struct ProgramRun
{
    int exitCode;
    juce::String output;
};

/** Runs a program to its end, or kills it after timeoutMs; exit code -1 if it never started. */
inline ProgramRun runProgram (const juce::StringArray& command, int timeoutMs = 60000)
{
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, "cannot start " + command.joinIntoString (" ") };
    auto output = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (timeoutMs))
        process.kill();
    return { static_cast<int> (process.getExitCode()), output };
}
} // namespace corvane::test
