#pragma once

#include "plugin/editor/AssetImages.h"
#include "plugin/editor/VelderPngToggleButton.h"

/** Corvane's chrome footswitch, pictured pressed while the mouse holds it down. */
class SilverSwitch : public VelderPngToggleButton
{
public:
    explicit SilverSwitch (const juce::String& name) : VelderPngToggleButton (name)
    {
        onImage = getSwitchImageFromAssets ("switch_on");
        offImage = getSwitchImageFromAssets ("switch_off");
    }
};
