#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The right-justified labels at the left of the settings rows. */
namespace RowLabel
{
/** Creates a visible label inside `owner`. */
std::unique_ptr<juce::Label> make (juce::Component& owner, const juce::String& name, const juce::String& text);

/** The one font of every row label in the settings: `font`, lowered just enough that the
    longest row text fits a label `width` wide. JUCE squeezes a long text only down to the
    label's minimum horizontal scale and cuts the rest off with an ellipsis, and several of
    the device labels are wider than their box; a size of their own would leave the rows
    in several sizes. */
juce::Font fontForRows (const juce::Font& font, float width);
} // namespace RowLabel
