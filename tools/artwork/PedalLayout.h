#pragma once

#include <juce_graphics/juce_graphics.h>

/* Where the editor puts each control on the pedal face. The editor scales the 700 x 1298
   face picture into its section and places the controls by fixed proportions of the
   section; at this size the knob, switch and LED pictures land at 1:1, so the face's
   shadows and labels are drawn at the same proportions. */
namespace PedalLayout
{
constexpr float faceWidth = 700.0f;
constexpr float faceHeight = 1298.0f;

constexpr int knobFrameSize = 200;
constexpr int knobFrames = 101;
constexpr int ledWidth = 117, ledHeight = 109;
constexpr int switchWidth = 178, switchHeight = 236;

inline juce::Rectangle<float> centred (float cx, float cy, float w, float h)
{
    return { cx - w / 2.0f, cy - h / 2.0f, w, h };
}

inline juce::Rectangle<float> knob (float centreYProportion)
{
    const auto size = 0.154f * faceHeight;
    return centred (0.285f * faceWidth, centreYProportion * faceHeight, size, size);
}

inline juce::Rectangle<float> trebleKnob() { return knob (0.137f); }
inline juce::Rectangle<float> bassKnob() { return knob (0.333f); }
inline juce::Rectangle<float> volumeKnob() { return knob (0.528f); }

inline juce::Rectangle<float> led()
{
    const auto h = 0.084f * faceHeight;
    return centred (0.739f * faceWidth, 0.715f * faceHeight, 1.073f * h, h);
}

inline juce::Rectangle<float> footswitch()
{
    const auto h = 0.182f * faceHeight;
    return centred (0.5f * faceWidth, 0.73f * faceHeight, 0.754f * h, h);
}

// The enclosure leaves room for the side jacks and keeps a transparent margin at the
// bottom, which the editor lets hang below its lower edge.
inline juce::Rectangle<float> enclosure() { return { 46.0f, 14.0f, 608.0f, 1192.0f }; }
} // namespace PedalLayout
