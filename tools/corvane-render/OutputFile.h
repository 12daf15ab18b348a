#pragma once

#include <juce_core/juce_core.h>

/** A file the renderer writes (the rendered audio or a state chunk).

    Everything goes to a temporary file first. commit() renames it over a regular or new target,
    so a failed or interrupted run never leaves a half-written file; anything else (a device such
    as /dev/null, a pipe, a symbolic link) is never renamed over: the finished bytes are written
    through to it. The temporary file is removed on every error path, and on SIGINT, SIGTERM,
    SIGHUP and SIGPIPE once removeTemporariesOnSignals() was called.

    Failures throw RenderError. */
class OutputFile
{
public:
    explicit OutputFile (const juce::File& target);
    ~OutputFile();

    /** Where to write until commit(); a writer that takes ownership may release() it. */
    std::unique_ptr<juce::FileOutputStream> stream;

    /** Closes the stream and puts the bytes in place. */
    void commit();

    const juce::File& getTarget() const { return target; }
    bool writesThrough() const { return writeThrough; }

    static void removeTemporariesOnSignals();

private:
    juce::File target;
    bool writeThrough;
    std::unique_ptr<juce::TemporaryFile> temporary;
    int signalSlot = -1;

    JUCE_DECLARE_NON_COPYABLE (OutputFile)
};
