#pragma once

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

/** True when the file (after its links) is a regular file: one that opening and reading
    cannot block on, as a named pipe or a device can. */
inline bool isRegularFile (const juce::File& file)
{
#if JUCE_WINDOWS
    return file.existsAsFile();
#else
    struct stat info
    {};
    return stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#endif
}
