#pragma once

#include "plugin/editor/VelderPngRotarySlider.h"

/** Corvane's knob: 101 frames of 200 x 200 pixels. On its -12 to +12 range an arrow key
    turns it by 0.5 and a Page key by 3 (an eighth of the range). */
class TCSlider : public VelderPngRotarySlider
{
public:
    explicit TCSlider (const juce::String& name) : VelderPngRotarySlider (name, "tc_knob_strip", 101, 200)
    {
        keyStep = 0.5;
        pageStep = 3.0;
    }
};
