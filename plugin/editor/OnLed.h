/*
 * Gives the inherited LED its lit and unlit pictures from the shared indicator cache when it is
 * constructed.
 */
#pragma once

#include "plugin/editor/AssetImages.h"
#include "plugin/editor/VelderPngLed.h"

/** Corvane's indicator LED. */
class OnLed : public VelderPngLed
{
public:
    OnLed()
    {
        onImage = getIndicatorImageFromAssets ("led_on");
        offImage = getIndicatorImageFromAssets ("led_off");
    }
};
