/*
 * Builds the portrait editor window. It reads the stored height and clamps the size to fixed
 * limits. The width is the height divided by 1.6. It loads the backdrop, then builds the children
 * through the base class. placeComponents centres the pedal section horizontally, makes it 85% of
 * the window width and gives it the pedal picture's proportions.
 */
#include "plugin/editor/TCEditor.h"

#include "framework/editor/VelderEditorSizing.h"
#include "plugin/editor/AssetImages.h"

namespace
{
// Height over width of the pedal picture (1298 / 700).
constexpr float pedalAspect = 1.854f;
} // namespace

TCEditor::TCEditor (TCProcessor& processorToUse, juce::AudioProcessorValueTreeState& state)
    : VelderLegacyUpdatedEditor (processorToUse, state),
      tcProcessor (processorToUse),
      mainSection (state)
{
    isPortraitLayout = true;
    aspectRatio = 1.6f;
    topBarRatio = 0.032f;

    // Read before the limits are set: setting them lays the editor out, which stores its size.
    const int storedHeight = processorToUse.uiHeight;
    const juce::Range<int> heightLimits { 432, 2000 };
    setResizable (true, true);
    setResizeLimits (270, heightLimits.getStart(), 1250, heightLimits.getEnd());

    const auto height = VelderEditorSizing::startingHeight (storedHeight, heightLimits, VelderEditorSizing::primaryUserArea());
    // Example: a starting height of 800 gives a width of 500.
    setBounds (getX(), getY(), static_cast<int> (static_cast<float> (height) / 1.6f), height);

    backgroundImage = getImageFromAssets ("Craft_BG");
    buildEditor();
}

void TCEditor::addComponents()
{
    addAndMakeVisible (mainSection);
}

void TCEditor::placeComponents()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto sectionWidth = 0.85f * w;
    // Example: a width of 500 gives a section 425 wide and about 788 high, centred at 54% of the
    // window height.
    mainSection.setBoundsFloatCentred (w / 2.0f, 0.54f * h, sectionWidth, pedalAspect * sectionWidth);
}

void TCEditor::refreshUI()
{
    mainSection.refreshUI();
}

void TCEditor::paint (juce::Graphics& g)
{
    // Without a decoded backdrop, only the children are drawn.
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
