#pragma once

#include "framework/gui/FloatPrecisionRotarySlider.h"

/** A knob drawn from a film strip: square frames stacked top to bottom, the first at the
    range's start and the last at its end. Each value change cuts the matching frame out of
    the strip (a view, no pixel copy); dragging and double-click reset are JUCE's. */
class VelderPngRotarySlider : public FloatPrecisionRotarySlider
{
public:
    VelderPngRotarySlider (const juce::String& name, const char* imageKey, int frameCount, int frameSize);

    void valueChanged() override;
    void paint (juce::Graphics& g) override;

    /** Drawn over the knob while it or a parent is disabled. */
    virtual void paintWhenDisabled (juce::Graphics&) {}

    /** The frame showing value in a range, each of frameCount frames covering an equal
        share of it; the range's end shows the last frame. */
    static int frameForValue (double value, juce::Range<double> range, int frameCount);

    int numFrames = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    juce::Image filmStrip;
    juce::Image currentFrame;
};
