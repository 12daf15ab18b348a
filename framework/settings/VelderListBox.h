#pragma once

#include "framework/widgets/FloatPrecisionListBox.h"
#include "framework/widgets/VelderColors.h"

/** A list box on the popup background with a chamfered field (top-left and bottom-right
    corners cut) and no outline. */
class VelderListBox : public FloatPrecisionListBox
{
public:
    VelderListBox() = default;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override {}
    void colourChanged() override;

    float chamferSize = 1.0f;

protected:
    juce::SharedResourcePointer<VelderColors> colours;
    bool contentInitialised = false;

    /** The part of a device or channel name after its last space: rows are narrow, and
        the last word is the one that tells entries of one device apart. */
    static juce::String lastWordOf (const juce::String& name);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderListBox)
};
