/*
 * Applies the editor's size rules as free functions of the requested size and the display.
 * widthFor picks the width and sizeForWidth turns it into whole pixels at the aspect ratio.
 * settledSize repeats the two until the size stops changing, while startingHeight and
 * primaryUserArea give the opening height and the display. None of them keeps state.
 */
#include "framework/gui/VelderEditorSizing.h"

float VelderEditorSizing::widthFor (juce::Point<int> requested, float aspectRatio,
                                    juce::Rectangle<int> userArea, std::optional<int> hostWindowHeight)
{
    auto width = static_cast<float> (requested.x);

    // A host window shorter than the request sets the width, so the height fits that window.
    if (hostWindowHeight.has_value() && *hostWindowHeight < requested.y)
        width = static_cast<float> (*hostWindowHeight) / aspectRatio;

    // Without a known display there is nothing to cap against.
    if (userArea.isEmpty())
        return width;

    const auto usableHeight = 0.95f * static_cast<float> (userArea.getHeight());
    // E.g. a user area 800 high leaves 760 usable; a request 900 high at ratio 0.5 gives width
    // 1520, then capped to 95 % of the display width.
    if (static_cast<float> (requested.y) > usableHeight)
        width = usableHeight / aspectRatio;

    return juce::jmin (0.95f * static_cast<float> (userArea.getWidth()), width);
}

juce::Point<int> VelderEditorSizing::sizeForWidth (float width, float aspectRatio)
{
    return { static_cast<int> (width), static_cast<int> (aspectRatio * width) };
}

juce::Point<int> VelderEditorSizing::settledSize (juce::Point<int> requested, float aspectRatio,
                                                  juce::Rectangle<int> userArea, std::optional<int> hostWindowHeight)
{
    // Each new size lays the editor out again from its whole-pixel width; a few passes settle it.
    auto size = requested;
    // At most eight passes; if the size has not settled by then, the last one is returned.
    for (int pass = 0; pass < 8; ++pass)
    {
        const auto next = sizeForWidth (widthFor (size, aspectRatio, userArea, hostWindowHeight), aspectRatio);
        if (next == size)
            break;
        size = next;
    }
    return size;
}

int VelderEditorSizing::startingHeight (int storedHeight, juce::Rectangle<int> userArea)
{
    if (userArea.isEmpty())
        return storedHeight;
    return juce::jmin (storedHeight, static_cast<int> (0.9f * static_cast<float> (userArea.getHeight())));
}

juce::Rectangle<int> VelderEditorSizing::primaryUserArea()
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea;
    return {};
}
