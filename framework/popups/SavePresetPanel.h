#pragma once

#include "framework/popups/PresetPopupPanel.h"
#include "framework/popups/VelderTextEditor.h"

#include <functional>

/** Asks for a preset name. SAVE or the return key hands the text, as typed, to
    confirmSave and closes the panel; every opening starts with an empty, focused box. */
class SavePresetPanel : public PresetPopupPanel
{
public:
    SavePresetPanel();
    ~SavePresetPanel() override = default;

    void onWindowOpenAdditional() override;
    void placeTextBox() override;

    std::function<void (juce::String)> confirmSave = [] (const juce::String&) {};
    VelderTextEditor textBox;

private:
    void confirm();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetPanel)
};
