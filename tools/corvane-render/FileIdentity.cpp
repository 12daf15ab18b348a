/*
 * Classifies a path and tells whether two paths, or a path and standard output, name the same
 * file. On Windows it compares full paths with links resolved, ignoring case, and never matches
 * standard output. Elsewhere it uses stat, which follows symbolic links, and compares device and
 * inode numbers.
 */
#include "FileIdentity.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

#if JUCE_WINDOWS

// Without inodes, compare the full paths with links resolved; NTFS is case-insensitive.
FileKind kindOf (const juce::File& file)
{
    if (file.isDirectory())
        return FileKind::directory;
    return file.existsAsFile() ? FileKind::regular : FileKind::absent;
}

bool isSameFile (const juce::File& a, const juce::File& b)
{
    // An empty File never matches, not even another empty File.
    return a != juce::File() && b != juce::File() && a.getLinkedTarget().getFullPathName().equalsIgnoreCase (b.getLinkedTarget().getFullPathName());
}

bool isStandardOutput (const juce::File&)
{
    return false;
}

#else

namespace
{
bool statOf (const juce::File& file, struct stat& info)
{
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0;
}
} // namespace

FileKind kindOf (const juce::File& file)
{
    struct stat info = {};
    if (! statOf (file, info))
        return FileKind::absent;
    if (S_ISREG (info.st_mode))
        return FileKind::regular;
    return S_ISDIR (info.st_mode) ? FileKind::directory : FileKind::other;
}

bool isSameFile (const juce::File& a, const juce::File& b)
{
    if (a == juce::File() || b == juce::File())
        return false;

    struct stat first
    {
    }, second {};
    const auto firstExists = statOf (a, first), secondExists = statOf (b, second);
    if (firstExists && secondExists)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;

    // Two names of a file that is yet to be written: the same name in the same folder.
    return ! firstExists && ! secondExists && a.getFileName() == b.getFileName() && isSameFile (a.getParentDirectory(), b.getParentDirectory());
}

bool isStandardOutput (const juce::File& file)
{
    struct stat named
    {
    }, output {};
    // This matches whatever standard output is connected to, such as a terminal device or a file
    // it was redirected to.
    return statOf (file, named) && ::fstat (STDOUT_FILENO, &output) == 0 && named.st_dev == output.st_dev && named.st_ino == output.st_ino;
}

#endif
