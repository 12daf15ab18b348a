#include "OutputFile.h"

#include "FileIdentity.h"
#include "RenderError.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
// The signal handler can only use what is already in place: fixed buffers of paths.
constexpr int maxTemporaries = 4;
constexpr size_t maxPathBytes = 4096;
std::array<std::array<char, maxPathBytes>, maxTemporaries> temporaryPaths {};
std::array<volatile std::sig_atomic_t, maxTemporaries> temporaryInUse {};

// While the renames run, a stop signal waits for them to finish: on whichever thread it
// arrives, the handler only notes it.
std::atomic<int> renaming { 0 };
std::atomic<int> deferredSignal { 0 };
static_assert (std::atomic<int>::is_always_lock_free, "used in a signal handler");

int registerTemporary (const juce::File& file)
{
    const auto* path = file.getFullPathName().toRawUTF8();
    const auto length = std::strlen (path);

    for (int slot = 0; slot < maxTemporaries; ++slot)
    {
        if (temporaryInUse[static_cast<size_t> (slot)] != 0 || length >= maxPathBytes)
            continue;

        std::memcpy (temporaryPaths[static_cast<size_t> (slot)].data(), path, length + 1);
        std::atomic_signal_fence (std::memory_order_seq_cst); // the path is complete before the handler may read it
        temporaryInUse[static_cast<size_t> (slot)] = 1;
        return slot;
    }

    jassertfalse;
    return -1;
}

void unregisterTemporary (int& slot)
{
    if (slot >= 0)
        temporaryInUse[static_cast<size_t> (slot)] = 0;
    slot = -1;
}

void stopWith (int signalNumber)
{
    // Die of the same signal, so the caller sees what stopped us.
    std::signal (signalNumber, SIG_DFL);
    std::raise (signalNumber);
}

extern "C" void removeTemporariesAndStop (int signalNumber)
{
    if (renaming.load() != 0)
    {
        deferredSignal.store (signalNumber);
        return;
    }

    for (size_t slot = 0; slot < maxTemporaries; ++slot)
        if (temporaryInUse[slot] != 0)
#if JUCE_WINDOWS
            std::remove (temporaryPaths[slot].data());
#else
            ::unlink (temporaryPaths[slot].data());
#endif

    stopWith (signalNumber);
}

/** Holds stop signals back while it lives, then acts on one that came meanwhile. */
struct SignalsHeldBack
{
    SignalsHeldBack() { renaming.store (1); }

    ~SignalsHeldBack()
    {
        renaming.store (0);
        if (const auto signalNumber = deferredSignal.exchange (0); signalNumber != 0)
            stopWith (signalNumber);
    }

    JUCE_DECLARE_NON_COPYABLE (SignalsHeldBack)
};

juce::String systemError()
{
#if JUCE_WINDOWS
    std::array<char, 256> text {};
    strerror_s (text.data(), text.size(), errno);
    return juce::String (text.data());
#else
    return juce::String (std::strerror (errno));
#endif
}

juce::String cannotWrite (const juce::File& target, const juce::String& reason)
{
    return "cannot write " + target.getFullPathName() + ": " + reason;
}

/** The file a path leads to once every symbolic link on the way is followed, even when it
    does not exist yet. */
juce::File followLinks (const juce::File& file)
{
    auto followed = file;
    for (int hop = 0; hop < 40 && followed.isSymbolicLink(); ++hop)
        followed = followed.getLinkedTarget();
    if (followed.isSymbolicLink())
        throw RenderError { cannotWrite (file, "too many levels of symbolic links") };
    return followed;
}

#if ! JUCE_WINDOWS
bool writeAll (int descriptor, const juce::File& source)
{
    juce::FileInputStream in (source);
    std::array<char, 65536> buffer;
    while (in.openedOk() && ! in.isExhausted())
    {
        const auto got = in.read (buffer.data(), static_cast<int> (buffer.size()));
        if (got < 0)
            return false;
        for (ssize_t done = 0; done < got;)
        {
            const auto written = ::write (descriptor, buffer.data() + done, static_cast<size_t> (got - done));
            if (written < 0 && errno != EINTR)
                return false;
            done += juce::jmax<ssize_t> (0, written);
        }
    }
    return in.openedOk();
}

/** A new file's contents replace the old one's, not who may read them. */
void keepPermissionsAndOwner (const juce::File& from, const juce::File& to)
{
    struct stat old = {};
    const auto* path = to.getFullPathName().toRawUTF8();
    if (::stat (from.getFullPathName().toRawUTF8(), &old) != 0 || ! S_ISREG (old.st_mode))
        return;
    // Only root, or an owner keeping its own file, may; otherwise the file becomes ours.
    [[maybe_unused]] const auto owned = ::chown (path, old.st_uid, old.st_gid);
    ::chmod (path, old.st_mode & 07777);
}
#endif
} // namespace

OutputFile::OutputFile (const juce::File& targetFile, Devices devices)
    : target (targetFile), replaced (followLinks (targetFile))
{
    if (isStandardOutput (target))
        destination = Destination::standardOutput;
    else
        switch (kindOf (replaced))
        {
            case FileKind::directory: throw RenderError { cannotWrite (target, "it is a directory") };
            case FileKind::other:
                if (devices == Devices::refuse)
                    throw RenderError { cannotWrite (target, "not a regular file") };
                destination = Destination::device;
                break;
            case FileKind::absent:
            case FileKind::regular:
                if (! replaced.getParentDirectory().isDirectory())
                    throw RenderError { cannotWrite (target, "no such directory") };
                break;
        }

    // Beside the file it will replace (a rename never crosses file systems), else in the temporary folder.
    temporary = destination == Destination::replaceFile ? std::make_unique<juce::TemporaryFile> (replaced)
                                                        : std::make_unique<juce::TemporaryFile> (target.getFileExtension());
    signalSlot = registerTemporary (temporary->getFile());
    stream = std::make_unique<juce::FileOutputStream> (temporary->getFile());
    if (stream->failedToOpen())
    {
        unregisterTemporary (signalSlot);
        throw RenderError { cannotWrite (target, stream->getStatus().getErrorMessage()) };
    }
#if ! JUCE_WINDOWS
    if (destination == Destination::replaceFile)
        keepPermissionsAndOwner (replaced, temporary->getFile());
#endif
}

OutputFile::~OutputFile()
{
    stream.reset();
    if (temporary != nullptr)
        temporary->deleteTemporaryFile();
    unregisterTemporary (signalSlot);
}

void OutputFile::finishWriting()
{
    if (stream == nullptr)
        return;
    stream->flush();
    if (stream->getStatus().failed())
        throw RenderError { cannotWrite (target, stream->getStatus().getErrorMessage()) };
    stream.reset();
}

void OutputFile::writeThrough()
{
#if JUCE_WINDOWS
    jassertfalse; // every output is a file renamed into place
#else
    // Standard output is written on the descriptor we were given; a device or pipe is
    // opened as it is, with nothing to truncate.
    const auto toStandardOutput = destination == Destination::standardOutput;
    const auto descriptor = toStandardOutput ? STDOUT_FILENO : ::open (replaced.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC);
    auto error = descriptor < 0 || ! writeAll (descriptor, temporary->getFile()) ? errno : 0;
    if (! toStandardOutput && descriptor >= 0 && ::close (descriptor) != 0 && error == 0)
        error = errno;
    if (error != 0)
        throw RenderError { cannotWrite (target, std::strerror (error)) };
#endif
}

void OutputFile::rename()
{
#if JUCE_WINDOWS
    if (! temporary->overwriteTargetFileWithTemporary())
        throw RenderError { cannotWrite (target, "the file could not be replaced") };
#else
    if (std::rename (temporary->getFile().getFullPathName().toRawUTF8(), replaced.getFullPathName().toRawUTF8()) != 0)
        throw RenderError { cannotWrite (target, systemError()) };
#endif
    unregisterTemporary (signalSlot);
}

void OutputFile::commitAll (const std::vector<OutputFile*>& files)
{
    for (auto* file : files)
        file->finishWriting();

    juce::StringArray written;
    const auto put = [&written] (OutputFile* file, void (OutputFile::*step)()) {
        try
        {
            (file->*step)();
        }
        catch (const RenderError& error)
        {
            throw RenderError { written.isEmpty() ? error.message : "wrote " + written.joinIntoString (" and ") + " but " + error.message };
        }
        written.add (file->target.getFullPathName());
    };

    for (auto* file : files)
        if (file->destination != Destination::replaceFile)
            put (file, &OutputFile::writeThrough);

    const SignalsHeldBack heldBack;
    for (auto* file : files)
        if (file->destination == Destination::replaceFile)
            put (file, &OutputFile::rename);
}

void OutputFile::removeTemporariesOnSignals()
{
    for (auto signalNumber : {
             SIGINT, SIGTERM
#if ! JUCE_WINDOWS
                 ,
                 SIGHUP, SIGPIPE
#endif
         })
        std::signal (signalNumber, removeTemporariesAndStop);
}
