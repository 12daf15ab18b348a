#pragma once

#include <juce_core/juce_core.h>

/** A file the renderer writes (the rendered audio or a state chunk).

    Everything goes to a temporary file first, and commitAll() puts the finished files in
    place. A regular or new target is replaced by a rename; when the target is a symbolic
    link, the file it leads to is (the temporary sits beside it), so a failed or
    interrupted run never leaves a half-written file and the link stays. A device such as
    /dev/null, or a pipe, gets the finished bytes written through; standard output gets
    them on the descriptor the program was given, so `>> file` appends. A replaced file keeps
    its permissions and owner.

    The temporary file is removed on every error path, and on SIGINT, SIGTERM, SIGHUP and
    SIGPIPE once removeTemporariesOnSignals() was called. Failures throw RenderError. */
class OutputFile
{
public:
    enum class Devices
    {
        writeThrough,
        refuse // anything but a regular file (or standard output) is refused
    };

    OutputFile (const juce::File& target, Devices devices);
    ~OutputFile();

    /** Where to write until commitAll(); a writer that takes ownership may release() it. */
    std::unique_ptr<juce::FileOutputStream> stream;

    const juce::File& getTarget() const { return target; }

    /** Puts every file in place: those written through first (a device can still fail
        then, with nothing renamed yet), then the renames, one right after the other with
        the stop signals held back, so a stop leaves all of them done or none. */
    static void commitAll (const std::vector<OutputFile*>& files);

    static void removeTemporariesOnSignals();

private:
    enum class Destination
    {
        replaceFile,
        device,
        standardOutput
    };

    void finishWriting();
    void writeThrough();
    void rename();

    juce::File target; // as the user named it
    juce::File replaced; // the file a rename replaces: the target with its links followed
    Destination destination = Destination::replaceFile;
    std::unique_ptr<juce::TemporaryFile> temporary;
    int signalSlot = -1;

    JUCE_DECLARE_NON_COPYABLE (OutputFile)
};
