#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdlib>

/** Pixel comparisons of two screenshots over one area (in the screenshots' coordinates). */
namespace PixelChecks
{
/** Largest difference of any colour channel between two pixels, 0 to 255. */
inline int channelDifference (juce::Colour p, juce::Colour q)
{
    return std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                       std::abs (p.getBlue() - q.getBlue()) });
}

/** Calls visit (pixel of a, pixel of b) for every pixel of the area that both images hold;
    returns how many pixels that was. */
template <typename Visit>
int forEachPixelPair (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, Visit&& visit)
{
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            visit (first.getPixelColour (x, y), second.getPixelColour (x, y));
    return area.getWidth() * area.getHeight();
}

/** Largest difference of any colour channel of any pixel in the area, 0 to 255. */
inline int largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int largest = 0;
    forEachPixelPair (a, b, area, [&] (auto p, auto q) { largest = std::max (largest, channelDifference (p, q)); });
    return largest;
}

/** Same picture, up to the one-step rounding of JUCE's image resampling, which can differ
    between a full repaint and a partial one. */
inline bool looksTheSame (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    return a.getBounds() == b.getBounds() && largestDifference (a, b, area) <= 2;
}

/** Share of the area's pixels (0 to 1) whose colour differs by more than a faint shade. */
inline double changedShare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int changed = 0;
    const auto count = forEachPixelPair (a, b, area, [&] (auto p, auto q) { changed += channelDifference (p, q) > 8 ? 1 : 0; });
    return count > 0 ? changed / static_cast<double> (count) : 0.0;
}

/** Mean brightness of the area, 0 to 1. */
inline double meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    const auto count = forEachPixelPair (image, image, area, [&] (auto p, auto) { sum += p.getPerceivedBrightness(); });
    return count > 0 ? sum / count : 0.0;
}
/** True for a window that shows nothing yet: every pixel the colour of the first. */
inline bool isBlank (const juce::Image& image)
{
    if (! image.isValid())
        return true;

    const auto first = image.getPixelAt (0, 0);
    bool blank = true;
    forEachPixelPair (image, image, image.getBounds(), [&] (auto p, auto) { blank = blank && p == first; });
    return blank;
}

/** True when red clearly outweighs green and blue over the area. */
inline bool isMostlyRed (const juce::Image& image, juce::Rectangle<int> area)
{
    double red = 0.0, green = 0.0, blue = 0.0;
    forEachPixelPair (image, image, area, [&] (auto p, auto) {
        red += p.getRed();
        green += p.getGreen();
        blue += p.getBlue();
    });
    return red > 2.0 * std::max (green, blue);
}
} // namespace PixelChecks
