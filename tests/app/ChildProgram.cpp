/*
 * Starts helper programs for tests as child processes and reaps them. Launch builds the argument
 * and environment arrays in the parent before fork, and become() runs in the child to tie its life
 * to the parent, redirect its standard streams and exec. ChildProgram keeps the pid until a wait
 * reaps the program, then sets it to -1 so later calls see nothing running. runCommand reads the
 * child's output through a pipe, with one deadline shared by reading and waiting.
 */
#include "tests/app/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// The pointers point into strings, so strings must outlive them and must not be changed; the
// trailing nullptr ends the array as exec expects.
std::vector<char*> pointersTo (std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve (strings.size() + 1);
    for (auto& text : strings)
        pointers.push_back (text.data());
    pointers.push_back (nullptr);
    return pointers;
}

/** Arguments and environment of a program, prepared before forking: a child forked from a
    process with other threads must not allocate before it execs. */
struct Launch
{
    Launch (std::vector<std::string> argsToUse, const std::vector<std::string>& extraEnvironment)
        : args (std::move (argsToUse))
    {
        for (auto** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string text (*entry);
            // An extra entry replaces an inherited one whose name and '=' match it: "DISPLAY=:99"
            // drops an inherited "DISPLAY=:0" but keeps "DISPLAYX=1".
            const auto replaced = std::any_of (extraEnvironment.begin(), extraEnvironment.end(), [&] (const auto& extra) { return text.compare (0, extra.find ('=') + 1, extra, 0, extra.find ('=') + 1) == 0; });
            if (! replaced)
                environment.push_back (text);
        }
        environment.insert (environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        argv = pointersTo (args);
        envp = pointersTo (environment);
    }

    // Runs in the forked child only: tie its life to the parent's, then become the program.
    [[noreturn]] void become (pid_t parent, int outputFd)
    {
        prctl (PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, the death signal would never come, so the
        // child quits here instead.
        if (getppid() != parent)
            _exit (127);

        setpgid (0, 0);

        const auto nullFd = open ("/dev/null", O_RDWR);
        dup2 (nullFd, STDIN_FILENO);
        dup2 (outputFd >= 0 ? outputFd : nullFd, STDOUT_FILENO);
        dup2 (outputFd >= 0 ? outputFd : nullFd, STDERR_FILENO);

        execvpe (argv[0], argv.data(), envp.data());
        // execvpe returns only on failure.
        _exit (127);
    }

    std::vector<std::string> args, environment;
    std::vector<char*> argv, envp;
};

bool waitForExit (pid_t pid, int& status, Clock::duration timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;)
    {
        if (waitpid (pid, &status, WNOHANG) == pid)
            return true;
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}
} // namespace

ChildProgram::ChildProgram (const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment,
                            const std::string& logFile, int keepOpenFd)
{
    // O_CLOEXEC keeps this descriptor out of the program; only the copies that dup2 makes in the
    // child stay open there.
    const auto logFd = logFile.empty() ? -1 : open (logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    Launch launch (args, extraEnvironment);
    const auto parent = getpid();
    pid = fork();

    if (pid == 0)
    {
        if (keepOpenFd >= 0)
            fcntl (keepOpenFd, F_SETFD, 0);
        launch.become (parent, logFd);
    }

    if (logFd >= 0)
        close (logFd);
}

ChildProgram::~ChildProgram()
{
    stop();
}

bool ChildProgram::isRunning()
{
    int status = 0;
    // waitpid gives 0 while the child runs; any other result means it was reaped or cannot be
    // waited for, and either way the program counts as gone.
    if (pid <= 0 || waitpid (pid, &status, WNOHANG) == 0)
        return pid > 0;
    pid = -1;
    return false;
}

void ChildProgram::stop()
{
    if (! isRunning())
        return;

    int status = 0;
    kill (pid, SIGTERM);
    if (! waitForExit (pid, status, std::chrono::seconds (1)))
    {
        // SIGKILL cannot be ignored, so the blocking waitpid that follows reaps the program.
        kill (pid, SIGKILL);
        waitpid (pid, &status, 0);
    }
    pid = -1;
}

std::optional<int> ChildProgram::signalAndWait (int signalNumber, int timeoutMs)
{
    if (! isRunning())
        return std::nullopt;

    int status = 0;
    kill (pid, signalNumber);
    // On a timeout the pid is kept, so the destructor's stop() still ends the program.
    if (! waitForExit (pid, status, std::chrono::milliseconds (timeoutMs)))
        return std::nullopt;

    pid = -1;
    return status;
}

CommandResult runCommand (const std::vector<std::string>& args, const std::string& display, int timeoutMs)
{
    int pipeFds[2];
    if (pipe2 (pipeFds, O_CLOEXEC) != 0)
        return {};

    Launch launch (args, { "DISPLAY=" + display });
    const auto parent = getpid();
    const auto pid = fork();
    if (pid == 0)
        launch.become (parent, pipeFds[1]);
    // Until the parent closes its write end, read cannot see end of file, and the loop would run
    // to the deadline.
    close (pipeFds[1]);

    CommandResult result;
    const auto deadline = Clock::now() + std::chrono::milliseconds (timeoutMs);
    pollfd readable { pipeFds[0], POLLIN, 0 };

    for (char buffer[512];;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
        // Each poll waits only for what is left: with a timeoutMs of 2000 and 1500 ms gone, it
        // waits at most 500 ms.
        if (left <= 0 || poll (&readable, 1, static_cast<int> (left)) <= 0)
            break;
        const auto count = read (pipeFds[0], buffer, sizeof (buffer));
        if (count <= 0)
            break;
        result.output.append (buffer, static_cast<size_t> (count));
    }
    close (pipeFds[0]);

    int status = 0;
    // The wait gets whatever is left of the deadline plus 100 ms, so a command that closed its
    // output just before the deadline can still be reaped.
    if (! waitForExit (pid, status, std::max (Clock::duration::zero(), deadline - Clock::now()) + std::chrono::milliseconds (100)))
    {
        kill (pid, SIGKILL);
        waitpid (pid, &status, 0);
        return result;
    }

    // A killed command has already returned above with succeeded false, keeping whatever output
    // was read.
    result.succeeded = WIFEXITED (status) && WEXITSTATUS (status) == 0;
    return result;
}
