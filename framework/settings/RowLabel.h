#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The right-justified labels at the left of the settings rows. */
namespace RowLabel
{
/** Creates a visible label inside `owner`. */
std::unique_ptr<juce::Label> make (juce::Component& owner, const juce::String& name, const juce::String& text);

/** The one font of every row label in the settings: `font`, narrowed and if need be
    lowered just enough that the longest row text fits a label `width` wide. Several of the
    device labels are wider than their box; JUCE would narrow only those, down to a limit,
    and then cut them short with an ellipsis, leaving the rows in several sizes. */
juce::Font fontForRows (const juce::Font& font, float width);
} // namespace RowLabel
