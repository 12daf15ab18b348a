#include "framework/VelderProductHooks.h"
#include "plugin/StateChunkReader.h"

// The app's settings file holds a state chunk in base 64 and a few device settings: a file
// far larger than that (twice the largest chunk), or outside the small XML grammar that state
// chunks are read by, did not come from this app.
bool isReadableStandaloneSettings (const juce::File& file)
{
    juce::MemoryBlock text;
    return file.getSize() <= 2 * static_cast<juce::int64> (StateChunkReader::maxChunkBytes) && file.loadFileAsData (text) && StateChunkReader::isAcceptedText (static_cast<const char*> (text.getData()), text.getSize());
}
