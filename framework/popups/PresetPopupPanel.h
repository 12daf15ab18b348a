#pragma once

#include "framework/widgets/VelderCentredLabel.h"
#include "framework/popups/VelderBaseButton.h"
#include "framework/popups/VelderPopupWindow.h"

/** A small dialog with a title and CANCEL and confirm buttons; the save panel adds a
    text box between them, which moves the title up and the buttons down. */
class PresetPopupPanel : public VelderPopupWindow
{
public:
    explicit PresetPopupPanel (bool hasTextBox);
    ~PresetPopupPanel() override = default;

    void placeComponents() override;
    virtual void placeTextBox() {}

    const bool hasTextBox;
    VelderCentredLabel titleLabel { {} };
    VelderBaseButton cancelButton { "CANCEL" };
    /** Named by the editor that builds the panel. */
    VelderBaseButton confirmButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPopupPanel)
};
