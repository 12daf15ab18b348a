#pragma once

#include "framework/widgets/FloatPrecisionComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A block of product controls inside an editor. A concrete section builds its members,
    then runs setUpSection() from its constructor; resized() runs the place... steps. All
    steps do nothing here, so a section overrides only the ones it needs. */
class VelderEditorSection : public FloatPrecisionComponent
{
public:
    explicit VelderEditorSection (juce::AudioProcessorValueTreeState& state);
    ~VelderEditorSection() override = default;

    virtual void refreshUI() {}
    virtual void refreshUIExtra() {}
    virtual void setupSubSections() {}
    virtual void addSubSections() {}
    virtual void addComponents() {}
    virtual void placeSubSections() {}
    virtual void placeComponents() {}
    virtual void setAttachments() {}
    virtual void setLambdas() {}
    virtual void addComponentsOnTop() {}
    virtual void placeExtraComponents() {}
    virtual void setAccessibilityTexts() {}
    virtual void paintBackground (juce::Graphics&) {}
    virtual void paintTitle (juce::Graphics&) {}
    virtual void paintAdditional (juce::Graphics&) {}

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Right-clicking the control opens the host's menu for the parameter, where the host
        offers one (through the editor holding this section); elsewhere it does nothing. */
    template <typename Control>
    void showHostMenuOnRightClick (Control& control, const juce::String& parameterID)
    {
        control.onRightClick = [this, &control, parameterID] {
            showHostMenu (parameterID, control, control.rightClickPosition);
        };
    }

    /** The host's menu for a parameter, at a point of a control; false where there is none. */
    bool showHostMenu (const juce::String& parameterID, const juce::Component& control, juce::Point<float> position);

    /** Adds the slider and ties it to a parameter; an unknown ID leaves it unconnected. */
    void addAndConnectSlider (std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
                              juce::Slider& slider,
                              juce::StringRef parameterID);

    juce::AudioProcessorValueTreeState& valueTreeState;
    bool paintsBackground = true;
    bool paintsTitle = false;
    juce::String title;

protected:
    /** The fixed set-up sequence; the concrete section's constructor calls it once its
        members exist. */
    void setUpSection();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderEditorSection)
};
