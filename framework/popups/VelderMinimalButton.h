#pragma once

#include "framework/widgets/FloatPrecisionTextButton.h"
#include "framework/widgets/VelderColors.h"
#include "framework/widgets/VelderFonts.h"

/** A text-only button that shows a soft fill under the mouse; the top bar's buttons use
    it. Like VelderBaseButton it shows its component name. */
class VelderMinimalButton : public FloatPrecisionTextButton
{
public:
    explicit VelderMinimalButton (const juce::String& name = {});
    ~VelderMinimalButton() override = default;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    juce::SharedResourcePointer<VelderColors> colours;
    juce::SharedResourcePointer<VelderFonts> fonts;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderMinimalButton)
};
