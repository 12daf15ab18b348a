#pragma once

#include "framework/widgets/VelderColors.h"
#include "framework/widgets/VelderFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Dark styling of the JUCE widgets in the stand-alone settings window: buttons and
    toggles drawn as one kind of rounded button, tick boxes, chamfered combo boxes with
    their menus, and the input level meter. The window installs it on itself, so every
    child inherits it. */
class VelderStandaloneLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VelderStandaloneLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;

    /** Draws a button of the given size with its name in capitals. A toggled-on button
        named "MUTE" reads "MUTED" over a red fill. */
    void drawButton (juce::Graphics&, float width, float height, juce::String name,
                     bool enabled, bool highlighted, bool down, bool toggledOn);

private:
    juce::SharedResourcePointer<VelderColors> colours;
    juce::SharedResourcePointer<VelderFonts> fonts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderStandaloneLookAndFeel)
};
