#pragma once

#include "framework/widgets/VelderLabel.h"

/** A framework label with centred text. */
class VelderCentredLabel : public VelderLabel
{
public:
    explicit VelderCentredLabel (const juce::String& text)
        : VelderLabel (text, juce::Justification::centred)
    {
    }
};
