#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

/* What the framework shows or checks on behalf of the product it serves. The product
   defines these functions, as it defines JUCE's createPluginFilter(); the framework itself
   never includes product code. Every floor of the framework may use them. */

/** "velder_logo_bright" and "velder_logo_dark" (maker wordmarks); any other key gives the
    plug-in's own picture. The about window shows the bright wordmark and the picture. */
juce::Image getVelderImageFromAssets (const char* key);

/** Bytes the product embeds, valid for the whole run of the program. */
struct VelderAssetBytes
{
    const void* data = nullptr;
    size_t size = 0;
};

/** The typeface file of one of the three weights the framework draws its text in: "black",
    "medium" or "regular". */
VelderAssetBytes getVelderFontFromAssets (const char* weight);

/** Whether the stand-alone app may hand its settings file to JUCE's XML reader. The app
    sets a file that fails this aside unread and starts as on its first run. */
bool isReadableStandaloneSettings (const juce::File& file);
