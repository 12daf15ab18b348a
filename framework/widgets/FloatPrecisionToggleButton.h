#pragma once

#include "framework/widgets/FloatPrecision.h"

/** A toggle button placed with float precision that ignores the right mouse button. */
class FloatPrecisionToggleButton : public FloatPrecisionRightClickable<juce::ToggleButton>
{
public:
    using FloatPrecisionRightClickable::FloatPrecisionRightClickable;
};
