#pragma once

#include "framework/widgets/FloatPrecisionTextButton.h"
#include "framework/widgets/VelderColors.h"
#include "framework/widgets/VelderFonts.h"

/** The filled button of the popups (CANCEL, SAVE, REMOVE). It shows its component name,
    not its button text, so relabelling it means calling setName. */
class VelderBaseButton : public FloatPrecisionTextButton
{
public:
    explicit VelderBaseButton (const juce::String& name = {});
    ~VelderBaseButton() override = default;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    /** Writes the button's name centred in an area, dimmed when the button is disabled and
        narrowed down to minimumHorizontalScale before a name too long is cut short with an
        ellipsis; shared by the popup button styles. */
    static void drawName (juce::Graphics& g, const juce::Button& button, const VelderColors& colours,
                          const juce::Font& font, juce::Rectangle<float> area);

    /** The font narrowed, down to minimumHorizontalScale, until the name fits the width. */
    static juce::Font fontFittingName (juce::Font font, const juce::String& name, float width);

    static constexpr float minimumHorizontalScale = 0.7f;

    juce::SharedResourcePointer<VelderColors> colours;
    juce::SharedResourcePointer<VelderFonts> fonts;
    bool useCustomColour = false;
    juce::Colour customColour;

private:
    juce::Colour fillColour (bool highlighted, bool down) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderBaseButton)
};
