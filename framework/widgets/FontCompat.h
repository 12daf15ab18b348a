#pragma once

#include <juce_graphics/juce_graphics.h>

// Font construction and text measuring that compile without deprecation warnings on both
// JUCE 7 and JUCE 8: JUCE 8 deprecates the Font constructors and Font::getStringWidthFloat
// for FontOptions and GlyphArrangement, which JUCE 7 lacks. Fonts keep JUCE 7's (legacy)
// metrics on JUCE 8 too, so text keeps the size the layouts were drawn for.
namespace FontCompat
{
inline juce::Font fromTypeface (const juce::Typeface::Ptr& typeface)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (typeface).withMetricsKind (juce::TypefaceMetricsKind::legacy));
#else
    return juce::Font (typeface);
#endif
}

inline juce::Font ofHeight (float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height).withMetricsKind (juce::TypefaceMetricsKind::legacy));
#else
    return juce::Font (height);
#endif
}

// The width of one line of text drawn in the font, in pixels.
inline float stringWidth (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth (font, text);
#else
    return font.getStringWidthFloat (text);
#endif
}
} // namespace FontCompat
