#pragma once

#include "framework/widgets/FloatPrecision.h"

/** A slider placed with float precision that ignores the right mouse button, so it never
    opens a pop-up menu or moves on a right click. */
class FloatPrecisionRotarySlider : public FloatPrecisionRightClickable<juce::Slider>
{
public:
    using FloatPrecisionRightClickable::FloatPrecisionRightClickable;
};
