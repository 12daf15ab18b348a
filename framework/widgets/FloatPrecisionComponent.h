#pragma once

#include "framework/widgets/FloatPrecision.h"

/** A plain component placed with float precision; base of sections, popups and indicators. */
class FloatPrecisionComponent : public FloatPrecision<juce::Component>
{
public:
    using FloatPrecision::FloatPrecision;
};
