#pragma once

#include <juce_graphics/juce_graphics.h>

/** Writes an image as 8-bit RGBA PNG at the strongest compression, replacing the file.
    Returns false (and prints why) when the file cannot be written. */
bool writePng (const juce::Image& image, const juce::File& file);
