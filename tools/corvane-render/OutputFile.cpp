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
 #include <unistd.h>
#endif

namespace
{
// The signal handler can only use what is already in place: fixed buffers of paths.
constexpr int maxTemporaries = 4;
constexpr size_t maxPathBytes = 4096;
std::array<std::array<char, maxPathBytes>, maxTemporaries> temporaryPaths {};
std::array<volatile std::sig_atomic_t, maxTemporaries> temporaryInUse {};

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

extern "C" void removeTemporariesAndStop (int signalNumber)
{
    for (size_t slot = 0; slot < maxTemporaries; ++slot)
        if (temporaryInUse[slot] != 0)
#if JUCE_WINDOWS
            std::remove (temporaryPaths[slot].data());
#else
            ::unlink (temporaryPaths[slot].data());
#endif

    // Die of the same signal, so the caller sees what stopped us.
    std::signal (signalNumber, SIG_DFL);
    std::raise (signalNumber);
}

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

bool isWritable (const juce::File& file)
{
#if JUCE_WINDOWS
    return file.hasWriteAccess();
#else
    return ::access (file.getFullPathName().toRawUTF8(), W_OK) == 0;
#endif
}

void copyInto (const juce::File& source, const juce::File& target)
{
    juce::FileInputStream in (source);
    auto* out = std::fopen (target.getFullPathName().toRawUTF8(), "wb");
    if (! in.openedOk() || out == nullptr)
        throw RenderError { cannotWrite (target, systemError()) };

    std::array<char, 65536> buffer;
    auto ok = true;
    while (ok && ! in.isExhausted())
    {
        const auto got = in.read (buffer.data(), static_cast<int> (buffer.size()));
        ok = got >= 0 && std::fwrite (buffer.data(), 1, static_cast<size_t> (got), out) == static_cast<size_t> (got);
    }

    ok = std::fflush (out) == 0 && ok;
    const auto error = systemError();
    if (std::fclose (out) != 0 || ! ok)
        throw RenderError { cannotWrite (target, ok ? systemError() : error) };
}
} // namespace

OutputFile::OutputFile (const juce::File& targetFile)
    : target (targetFile),
      writeThrough (target.isSymbolicLink() || kindOf (target) == FileKind::other)
{
    if (kindOf (target) == FileKind::directory)
        throw RenderError { cannotWrite (target, "it is a directory") };
    if (! target.getParentDirectory().isDirectory())
        throw RenderError { cannotWrite (target, "no such directory") };
    if (writeThrough && target.exists() && ! isWritable (target))
        throw RenderError { cannotWrite (target, systemError()) };

    // Beside a target it will replace (a rename never crosses file systems), else in the temporary folder.
    temporary = writeThrough ? std::make_unique<juce::TemporaryFile> (target.getFileExtension())
                             : std::make_unique<juce::TemporaryFile> (target);
    signalSlot = registerTemporary (temporary->getFile());
    stream = std::make_unique<juce::FileOutputStream> (temporary->getFile());
    if (stream->failedToOpen())
    {
        unregisterTemporary (signalSlot);
        throw RenderError { cannotWrite (target, stream->getStatus().getErrorMessage()) };
    }
}

OutputFile::~OutputFile()
{
    stream.reset();
    if (temporary != nullptr)
        temporary->deleteTemporaryFile();
    unregisterTemporary (signalSlot);
}

void OutputFile::commit()
{
    if (stream != nullptr)
    {
        stream->flush();
        if (stream->getStatus().failed())
            throw RenderError { cannotWrite (target, stream->getStatus().getErrorMessage()) };
        stream.reset();
    }

    if (writeThrough)
    {
        copyInto (temporary->getFile(), target);
        return;
    }

#if JUCE_WINDOWS
    if (! temporary->overwriteTargetFileWithTemporary())
        throw RenderError { cannotWrite (target, "the file could not be replaced") };
#else
    if (std::rename (temporary->getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        throw RenderError { cannotWrite (target, systemError()) };
#endif
    unregisterTemporary (signalSlot);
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
