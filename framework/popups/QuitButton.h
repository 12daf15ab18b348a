/*
 * Declares the popup's close button, which paints itself with the shared colours instead of a text
 * button's look.
 */
#pragma once

#include "framework/widgets/FloatPrecisionTextButton.h"
#include "framework/widgets/VelderColors.h"
#include "framework/widgets/VelderFonts.h"

/** The small cross in a popup's top-left corner. */
class QuitButton : public FloatPrecisionTextButton
{
public:
    QuitButton() = default;
    ~QuitButton() override = default;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    /* A SharedResourcePointer shares one instance among all holders while any of them exists. */
    juce::SharedResourcePointer<VelderColors> colours;
    juce::SharedResourcePointer<VelderFonts> fonts;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuitButton)
};
