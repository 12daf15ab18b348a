#pragma once

#include "framework/popups/PresetPopupPanel.h"

#include <functional>

/** Asks to confirm removing the current preset; REMOVE calls confirmRemove and closes. */
class RemovePresetPanel : public PresetPopupPanel
{
public:
    RemovePresetPanel();
    ~RemovePresetPanel() override = default;

    std::function<void()> confirmRemove = [] {};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RemovePresetPanel)
};
