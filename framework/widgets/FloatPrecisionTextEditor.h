#pragma once

#include "framework/widgets/FloatPrecision.h"

/** A text editor placed with float precision. */
class FloatPrecisionTextEditor : public FloatPrecision<juce::TextEditor>
{
public:
    using FloatPrecision::FloatPrecision;
};
