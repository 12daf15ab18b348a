#pragma once

#include "framework/widgets/FloatPrecision.h"

/** A label placed with float precision, left-justified until told otherwise. */
class FloatPrecisionLabel : public FloatPrecision<juce::Label>
{
public:
    explicit FloatPrecisionLabel (const juce::String& name = {}, const juce::String& text = {})
        : FloatPrecision (name, text)
    {
        setJustificationType (juce::Justification::left);
    }

    /** Places the label by its centre and gives it a copy of baseFont at the label's height. */
    void setBoundsFloatCentredWithFont (float cx, float cy, float w, float h, const juce::Font& baseFont)
    {
        setBoundsFloatCentred (cx, cy, w, h);
        auto sized = baseFont;
        sized.setHeight (h);
        setFont (sized);
    }
};
