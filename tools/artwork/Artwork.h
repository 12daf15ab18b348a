#pragma once

#include <juce_graphics/juce_graphics.h>

/* Painters for every embedded picture. Each returns a fresh ARGB image at the exact size
   the editor expects. */
namespace Artwork
{
juce::Image backdrop(); // 638 x 1020
juce::Image pedalFace(); // 700 x 1298
juce::Image led (bool lit); // 117 x 109
juce::Image footswitch (bool pressed); // 178 x 236
juce::Image knobFrame (float proportion); // 200 x 200, 0 = minimum, 1 = maximum
juce::Image knobStrip(); // 200 x 20200, 101 frames
juce::Image wordmark (bool forDarkBackground); // 700 x 104
juce::Image pluginPicture(); // 512 x 512

/** Drawing in the native coordinates of the face (700 x 1298) or of a knob box, for
    pictures that reuse them at other scales. */
void drawFace (juce::Graphics& g);
void drawKnob (juce::Graphics& g, juce::Rectangle<float> box, float proportion);

/** The face with knobs, switch and LED composited where the editor puts them. */
juce::Image facePreview (float knobProportion, bool on);

/** The controls side by side on the enclosure colour: five knob frames, the switch and
    the LED in both states. */
juce::Image controlsPreview();
} // namespace Artwork
