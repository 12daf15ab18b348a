#pragma once

#include "framework/widgets/FloatPrecision.h"

/** A list box placed with float precision. */
class FloatPrecisionListBox : public FloatPrecision<juce::ListBox>
{
public:
    using FloatPrecision::FloatPrecision;
};
