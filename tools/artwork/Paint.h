#pragma once

#include "framework/widgets/VelderFonts.h"

#include <juce_graphics/juce_graphics.h>

/* Small drawing helpers shared by the painters: colours, shadows, textures, text paths. */
namespace Paint
{
// Fixed studio light: from the top, a little left of centre (radians, clockwise from 12 o'clock).
constexpr float lightAngle = -0.55f;

const juce::Colour ink (0xffeee8dc); // warm white print on the enclosure
const juce::Colour accent (0xfffa5a1e); // the orange of the lit LED and the accents
const juce::Colour enclosureTop (0xff252528);
const juce::Colour enclosureBottom (0xff111113);

/** A soft shadow of a shape, drawn under it. */
void shadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius,
             juce::Point<int> offset);

/** Fills a shape with a fine random grain (powder coat, paint), seeded for repeatable output. */
void grain (juce::Graphics& g, const juce::Path& shape, float strength, int seed);

/** A countersunk cross-head screw seen from above. */
void screw (juce::Graphics& g, juce::Point<float> centre, float radius, float turn);

/** Text as a path, so it can be filled with gradients and given shadows. The path's
    baseline starts at (0, 0). */
juce::Path textPath (const juce::String& text, const juce::Font& font);

/** The shared fonts at a height. */
juce::Font black (float height, float kerning = 0.0f);
juce::Font medium (float height, float kerning = 0.0f);
juce::Font regular (float height, float kerning = 0.0f);

/** Angle of a knob's pointer (radians, clockwise from 12 o'clock) for a proportion 0..1
    of its range: a 300 degree sweep from seven to five o'clock. */
float knobAngle (float proportion);

/** Point at a radius and angle (clockwise from 12 o'clock) around a centre. */
juce::Point<float> polar (juce::Point<float> centre, float radius, float angle);

/** Lambert-style brightness 0..1 of a surface facing the given direction. */
float facing (float angle);
} // namespace Paint
