/*
 * Works out editor sizes from a requested size, a height-over-width aspect ratio, the display's
 * work area and the window chrome. widthFor narrows the width until the height fits the host
 * window and 95% of the display, and sizeForWidth turns a width back into a size. startingHeight
 * limits a stored height to the allowed range and to 90% of the display.
 */
#include "framework/editor/VelderEditorSizing.h"

float VelderEditorSizing::widthFor (juce::Point<int> requested, float aspectRatio,
                                    juce::Rectangle<int> userArea, std::optional<int> hostWindowHeight,
                                    juce::BorderSize<int> chrome)
{
    auto width = static_cast<float> (requested.x);

    // The aspect ratio is height over width, so a height divided by it gives the width whose
    // height fits.
    if (hostWindowHeight.has_value() && *hostWindowHeight < requested.y)
        width = static_cast<float> (*hostWindowHeight) / aspectRatio;

    // Without a known display there is nothing to cap against.
    if (userArea.isEmpty())
        return width;

    // The cap is on the whole window, so the chrome comes off what the editor may use.
    const auto usableHeight = 0.95f * static_cast<float> (userArea.getHeight()) - static_cast<float> (chrome.getTopAndBottom());
    // For example, a display 1000 high with 40 pixels of top and bottom chrome leaves 910. A
    // 1000-high request at ratio 0.5 then becomes width 1820.
    if (static_cast<float> (requested.y) > usableHeight)
        width = usableHeight / aspectRatio;

    // The width is also capped at 95% of the display width minus the side chrome.
    return juce::jmin (0.95f * static_cast<float> (userArea.getWidth()) - static_cast<float> (chrome.getLeftAndRight()), width);
}

juce::Point<int> VelderEditorSizing::sizeForWidth (float width, float aspectRatio)
{
    // Both sides are truncated toward zero.
    return { static_cast<int> (width), static_cast<int> (aspectRatio * width) };
}

int VelderEditorSizing::startingHeight (int storedHeight, juce::Range<int> heightLimits, juce::Rectangle<int> userArea)
{
    const auto height = juce::jlimit (heightLimits.getStart(), heightLimits.getEnd(), storedHeight);
    if (userArea.isEmpty())
        return height;
    // The 90% cap applies after the limits, so the result can fall below heightLimits' start on a
    // small display.
    return juce::jmin (height, static_cast<int> (0.9f * static_cast<float> (userArea.getHeight())));
}

juce::Rectangle<int> VelderEditorSizing::primaryUserArea()
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea;
    return {};
}
