/*
 * Wires the REMOVE button to run confirmRemove, then close the panel.
 */
#include "framework/popups/RemovePresetPanel.h"

RemovePresetPanel::RemovePresetPanel()
    : PresetPopupPanel (false)
{
    confirmButton.onClick = [this] {
        confirmRemove();
        close();
    };
}
