#pragma once

#include "framework/widgets/FloatPrecisionRotarySlider.h"

/** A knob drawn from a film strip: square frames stacked top to bottom, the first at the
    range's start and the last at its end. Each value change cuts the matching frame out of
    the strip (a view, no pixel copy). Double-click and Alt-click reset and the wheel are
    JUCE's; a vertical drag turns it over the slider's drag sensitivity in pixels, and
    fineDragFactor times as many with Shift, Ctrl or Cmd held. It takes keyboard focus:
    arrows turn it by keyStep (Shift: by the slider's interval), Page keys by pageStep, Home
    and End go to the range's ends; every key turn is one host gesture. */
class VelderPngRotarySlider : public FloatPrecisionRotarySlider
{
public:
    VelderPngRotarySlider (const juce::String& name, const char* imageKey, int frameCount, int frameSize);

    void valueChanged() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void startedDragging() override;
    void stoppedDragging() override;

    /** Whether a drag with these modifiers is the fine one. */
    static bool isFineDrag (juce::ModifierKeys mods);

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

    static constexpr double fineDragFactor = 10.0;
    double keyStep = 0.0; // 0: the slider's interval
    double pageStep = 0.0; // 0: a tenth of the range

private:
    bool dragging = false;
    float lastDragY = 0.0f;
    double dragProportion = 0.0; // neither snapped nor clamped, so no small move is lost
};
