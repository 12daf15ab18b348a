#pragma once

#include "framework/widgets/FontCompat.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** An image to draw on that also notes every glyph drawn and the last font used, so a
    test can tell which text a drawing routine wrote, not only which pixels it set. */
class TextRecordingCanvas
{
public:
    TextRecordingCanvas (int width, int height)
        : image (juce::Image::ARGB, width, height, true), renderer (image, *this), g (renderer)
    {
    }

    /** The glyphs that text takes in a font, spaces left out as drawing leaves them out. */
    static std::vector<int> glyphsOf (const juce::Font& font, const juce::String& text)
    {
#if JUCE_MAJOR_VERSION >= 8 // JUCE 8 shapes text: ask the layout that drawing uses
        juce::GlyphArrangement arrangement;
        arrangement.addLineOfText (font, text, 0.0f, 0.0f);

        std::vector<int> glyphs;
        for (int i = 0; i < arrangement.getNumGlyphs(); ++i)
            if (! arrangement.getGlyph (i).isWhitespace())
                glyphs.push_back (arrangement.getGlyph (i).getGlyphIndex());
        return glyphs;
#else
        juce::Array<int> numbers;
        juce::Array<float> offsets;
        font.getGlyphPositions (text, numbers, offsets);

        // One glyph per character for the plain texts the tests draw.
        std::vector<int> glyphs;
        for (int i = 0; i < numbers.size() && i < text.length(); ++i)
            if (! juce::CharacterFunctions::isWhitespace (text[i]))
                glyphs.push_back (numbers[i]);
        return glyphs;
#endif
    }

    /** Whether exactly this text was drawn, in the last font used. */
    bool drew (const juce::String& text) const { return glyphs == glyphsOf (font, text); }

    juce::Colour pixel (int x, int y) const { return image.getPixelAt (x, y); }

    juce::Image image;
    std::vector<int> glyphs;
    juce::Font font = FontCompat::ofHeight (14.0f);

private:
    class Renderer : public juce::LowLevelGraphicsSoftwareRenderer
    {
    public:
        Renderer (const juce::Image& target, TextRecordingCanvas& c) : LowLevelGraphicsSoftwareRenderer (target), canvas (c) {}

        void setFont (const juce::Font& newFont) override
        {
            canvas.font = newFont;
            LowLevelGraphicsSoftwareRenderer::setFont (newFont);
        }

#if JUCE_MAJOR_VERSION >= 8
        void drawGlyphs (juce::Span<const uint16_t> numbers, juce::Span<const juce::Point<float>> positions,
                         const juce::AffineTransform& transform) override
        {
            // JUCE 8 passes the spaces too; leave them out as JUCE 7 does.
            juce::GlyphArrangement space;
            space.addLineOfText (canvas.font, " ", 0.0f, 0.0f);
            const auto spaceGlyph = space.getNumGlyphs() > 0 ? space.getGlyph (0).getGlyphIndex() : -1;

            for (const auto number : numbers)
                if ((int) number != spaceGlyph)
                    canvas.glyphs.push_back ((int) number);
            LowLevelGraphicsSoftwareRenderer::drawGlyphs (numbers, positions, transform);
        }
#else
        void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
        {
            canvas.glyphs.push_back (glyphNumber);
            LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
        }
#endif

    private:
        TextRecordingCanvas& canvas;
    };

    Renderer renderer;

public:
    juce::Graphics g;
};

/** Whether two colours match within a rounding step per channel. */
inline bool sameColour (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}
