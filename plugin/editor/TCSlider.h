#pragma once

#include "plugin/editor/VelderPngRotarySlider.h"

/** Corvane's knob: 101 frames of 200 x 200 pixels. */
class TCSlider : public VelderPngRotarySlider
{
public:
    explicit TCSlider (const juce::String& name) : VelderPngRotarySlider (name, "tc_knob_strip", 101, 200) {}
};
