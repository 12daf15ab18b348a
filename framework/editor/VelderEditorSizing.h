#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The editor's size rules, apart from the display they are applied to: the width follows
    the requested size, the height is always aspectRatio times the width, and the window
    holding the editor (the editor and the chrome around it) never exceeds 95 % of the
    primary display's usable area. */
struct VelderEditorSizing
{
    /** The width an editor asked to be requested.x by requested.y takes. hostWindowHeight is
        the height of the host window holding the editor, for hosts (Live, Cubase) that do
        not follow the editor's own resizing. chrome is what the window around the editor
        adds on screen (title bar, frame, notices), in the same units as the user area. */
    static float widthFor (juce::Point<int> requested, float aspectRatio,
                           juce::Rectangle<int> userArea, std::optional<int> hostWindowHeight,
                           juce::BorderSize<int> chrome = {});

    /** Whole pixels for a width: the width truncated, the height aspectRatio x width truncated. */
    static juce::Point<int> sizeForWidth (float width, float aspectRatio);

    /** The height a new editor opens at: the stored one within the editor's height limits
        (a restored state may hold any number), capped to 90 % of the usable height. */
    static int startingHeight (int storedHeight, juce::Range<int> heightLimits, juce::Rectangle<int> userArea);

    /** The usable area of the first display marked main (empty when there is none). */
    static juce::Rectangle<int> primaryUserArea();
};
