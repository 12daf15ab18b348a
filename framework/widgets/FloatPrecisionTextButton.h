#pragma once

#include "framework/widgets/FloatPrecision.h"

/** A text button placed with float precision that ignores the right mouse button. */
class FloatPrecisionTextButton : public FloatPrecisionRightClickable<juce::TextButton>
{
public:
    using FloatPrecisionRightClickable::FloatPrecisionRightClickable;
};
