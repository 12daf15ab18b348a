#pragma once

#include "framework/popups/VelderMinimalButton.h"

/** A button in the editor's top bar (ABOUT, SETTINGS); it shows its component name. */
class VelderTopBarButton : public VelderMinimalButton
{
public:
    explicit VelderTopBarButton (const juce::String& name) : VelderMinimalButton (name) {}
};
