/*
 * Lays out the save and remove preset dialogs. The constructor wires CANCEL to close and adds the
 * title and both buttons. placeComponents positions them inside the float rectangle set by
 * setBoundsFloat and leaves the text box to placeTextBox.
 */
#include "framework/popups/PresetPopupPanel.h"

PresetPopupPanel::PresetPopupPanel (bool withTextBox)
    : hasTextBox (withTextBox)
{
    cancelButton.onClick = [this] { close(); };
    cancelButton.setTitle ("Cancel");

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (confirmButton);
}

void PresetPopupPanel::placeComponents()
{
    const auto bounds = localFloatBounds;
    const auto x = bounds.getX();
    const auto y = bounds.getY();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();

    auto s = h;

    if (const auto* parent = getParentComponent())
        s = static_cast<float> (juce::jmin (parent->getWidth(), parent->getHeight()));

    const auto titleY = y + (hasTextBox ? 0.2f : 0.3f) * h;
    titleLabel.setBoundsFloatCentredWithFont (x + w / 2.0f, titleY, 0.8f * w, 0.04f * s, fonts->mediumKerned5);

    const auto b = 0.06f * s;
    // E.g. w 256 and s 400: b is 24 and the gap 21.12, so CANCEL starts at x + 21.12 and the
    // confirm button at x + 138.88, each 96 wide.
    const auto gap = (w - 8.0f * b) * 0.33f;
    const auto buttonTop = y + (hasTextBox ? 0.8f : 0.7f) * h - b / 2.0f;
    cancelButton.setBoundsFloat (x + gap, buttonTop, 4.0f * b, b);
    confirmButton.setBoundsFloat (x + w - gap - 4.0f * b, buttonTop, 4.0f * b, b);

    placeTextBox();
}
