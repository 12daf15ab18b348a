#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The right-justified labels at the left of the settings rows. */
namespace RowLabel
{
/** Creates a visible label inside `owner`. */
std::unique_ptr<juce::Label> make (juce::Component& owner, const juce::String& name, const juce::String& text);

/** Gives the label `font`, lowered just enough that its text fits the label's box: JUCE
    squeezes a long text only down to the label's minimum horizontal scale and cuts the
    rest off with an ellipsis, and several of the device labels are wider than their box. */
void setFontToFit (juce::Label& label, const juce::Font& font);
} // namespace RowLabel
