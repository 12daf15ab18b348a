#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

/** A program started for a test and stopped with it. It dies with the test process too,
    whatever ends that (a failed assertion, a crash, a kill), so no app or X server is
    left spinning after a test run. */
class ChildProgram
{
public:
    /** Starts args[0] (looked up in PATH) with extra "NAME=value" environment entries.
        Its output goes to logFile (appended) or nowhere. keepOpenFd stays open in the child. */
    ChildProgram (const std::vector<std::string>& args,
                  const std::vector<std::string>& extraEnvironment = {},
                  const std::string& logFile = {},
                  int keepOpenFd = -1);
    ~ChildProgram();

    bool isRunning();

    /** Asks the program to end, then kills it if it has not within a second. */
    void stop();

    /** Sends a signal and waits for the program to end by itself: its exit status as
        waitpid reports it, or nothing when it is still running after timeoutMs. */
    std::optional<int> signalAndWait (int signalNumber, int timeoutMs);

    ChildProgram (const ChildProgram&) = delete;
    ChildProgram& operator= (const ChildProgram&) = delete;

private:
    pid_t pid = -1;
};

/** What a finished helper command printed, and whether it finished in time and cleanly. */
struct CommandResult
{
    bool succeeded = false;
    std::string output;
};

/** Runs a short command to completion on the given X display; a command still running after
    timeoutMs is killed and counts as failed. */
CommandResult runCommand (const std::vector<std::string>& args, const std::string& display, int timeoutMs);
