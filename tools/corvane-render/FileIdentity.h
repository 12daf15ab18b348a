#pragma once

#include <juce_core/juce_core.h>

/** What a path names once symbolic links are followed. */
enum class FileKind
{
    absent,
    regular,
    directory,
    other // a device, a pipe, a socket
};

FileKind kindOf (const juce::File& file);

/** True when both paths name one existing file: the same device and inode after every
    symbolic link is followed, so hard links and linked folders count as the same file. */
bool isSameFile (const juce::File& a, const juce::File& b);

/** True when the path names the file that standard output writes to. */
bool isStandardOutput (const juce::File& file);
