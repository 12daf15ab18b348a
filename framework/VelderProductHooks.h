#pragma once

#include <juce_graphics/juce_graphics.h>

/* What the framework shows or checks on behalf of the product it serves. The product
   defines these functions, as it defines JUCE's createPluginFilter(); the framework itself
   never includes product code. */

/** "velder_logo_bright" and "velder_logo_dark" (maker wordmarks); any other key gives the
    plug-in's own picture. The about window shows the bright wordmark and the picture. */
juce::Image getVelderImageFromAssets (const char* key);

/** Whether the stand-alone app may hand its settings file to JUCE's XML reader. The app
    sets a file that fails this aside unread and starts as on its first run. */
bool isReadableStandaloneSettings (const juce::File& file);
