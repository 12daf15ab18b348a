#pragma once

#include <cstddef>

/** Whether the text of the stand-alone app's settings file is one JUCE may read: a file far
    larger than the app writes (twice the largest state chunk, which the file holds in base
    64), outside the small XML grammar that state chunks are read by, or holding a state
    that is not a memory block as JUCE writes one, did not come from this app. JUCE's
    reader trusts the size such a block states, so "-5.AAAA" asked for 2^64 - 5 bytes. */
bool isReadableStandaloneSettingsText (const char* text, size_t numBytes);
