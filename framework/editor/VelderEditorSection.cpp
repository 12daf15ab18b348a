/*
 * Runs a section's fixed build, paint and layout sequences through its virtual steps. It also
 * offers helpers that bind a slider to a parameter and open the host's menu for a parameter.
 */
#include "framework/editor/VelderEditorSection.h"

#include "framework/editor/VelderLegacyUpdatedEditor.h"

VelderEditorSection::VelderEditorSection (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state)
{
}

void VelderEditorSection::setUpSection()
{
    // Sub-sections are set up before they are added. Components meant to sit on top are added
    // after the others, so JUCE stacks them above.
    setupSubSections();
    addSubSections();
    addComponents();
    addComponentsOnTop();
    setAccessibilityTexts();
    setLambdas();
    // Attachments come last, once every control and its callbacks exist.
    setAttachments();
}

void VelderEditorSection::paint (juce::Graphics& g)
{
    if (paintsBackground)
        paintBackground (g);
    if (paintsTitle)
        paintTitle (g);
    paintAdditional (g);
}

void VelderEditorSection::resized()
{
    placeExtraComponents();
    placeSubSections();
    placeComponents();
}

void VelderEditorSection::addAndConnectSlider (std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
                                               juce::Slider& slider,
                                               juce::StringRef parameterID)
{
    addAndMakeVisible (slider);
    // With an unknown ID the attachment exists but connects nothing.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (valueTreeState, parameterID, slider);
}

bool VelderEditorSection::showHostMenu (const juce::String& parameterID, const juce::Component& control, juce::Point<float> position)
{
    // Either pointer is null when the section is not inside a VelderLegacyUpdatedEditor or the ID
    // is unknown; then the result is false and no menu opens.
    auto* editor = findParentComponentOfClass<VelderLegacyUpdatedEditor>();
    auto* parameter = valueTreeState.getParameter (parameterID);
    // The position is in the control's coordinates. getLocalPoint converts it to the editor's
    // coordinates, rounded to whole pixels.
    return editor != nullptr && parameter != nullptr && editor->showHostMenuForParameter (*parameter, editor->getLocalPoint (&control, position).roundToInt());
}
