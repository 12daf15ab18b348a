#pragma once

#include "framework/widgets/FloatPrecisionLabel.h"

/** The framework's text label: named after its text, never editable, and transparent to
    the mouse so clicks reach whatever lies beneath it. */
class VelderLabel : public FloatPrecisionLabel
{
public:
    VelderLabel (const juce::String& text, juce::Justification textJustification);
};
