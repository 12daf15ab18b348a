/*
 * Wires the save-preset panel. SAVE and the Return key both pass the box's current text to
 * confirmSave and then close the panel. SAVE stays enabled only while the box holds at least one
 * character.
 */
#include "framework/popups/SavePresetPanel.h"

SavePresetPanel::SavePresetPanel()
    : PresetPopupPanel (true)
{
    confirmButton.onClick = [this] { confirm(); };
    textBox.onReturnKey = [this] { confirm(); };
    textBox.onTextChange = [this] { confirmButton.setEnabled (textBox.getTotalNumChars() > 0); };

    addAndMakeVisible (textBox);
}

void SavePresetPanel::confirm()
{
    confirmSave (textBox.getText());
    close();
}

void SavePresetPanel::onWindowOpenAdditional()
{
    // The notification disables SAVE once a previous name has been cleared away.
    textBox.clearAndNotify();
    textBox.grabKeyboardFocus();
}

void SavePresetPanel::placeTextBox()
{
    const auto bounds = localFloatBounds;
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();
    // The box is 15% of the panel's height and 80% of its width, centred both ways. Its font is
    // 55% of the box's height.
    const auto t = 0.15f * h;

    textBox.setFont (fonts->regular.withHeight (0.55f * t));
    textBox.setBoundsFloat (bounds.getX() + w / 2.0f - 0.4f * w, bounds.getY() + h / 2.0f - t / 2.0f, 0.8f * w, t);
}
