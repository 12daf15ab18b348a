#pragma once

#include "framework/widgets/FloatPrecisionComponent.h"
#include "framework/widgets/VelderColors.h"
#include "framework/widgets/VelderFonts.h"
#include "framework/popups/QuitButton.h"

#include <functional>

/** A panel drawn inside the editor over the veil. A popup is open exactly while it is
    visible; the editor creates it once and only shows and hides it. Subclasses lay out
    their children in placeComponents(), which runs on every resize. Tab keeps to the
    popup's own controls while the focus is in it. */
class VelderPopupWindow : public FloatPrecisionComponent
{
public:
    VelderPopupWindow();
    ~VelderPopupWindow() override = default;

    /** Hides the popup and tells its owner, as the quit button and the veil do. */
    void close();

    /** Set when the popup closes: whether the keyboard was at work in it, so that its owner
        can hand the keyboard back to whatever opened it. */
    bool closedFromKeyboard = false;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** A dialog to screen readers, titled with the component title its owner sets. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    virtual void addComponents() {}
    virtual void placeComponents() {}
    virtual void placeVeil() {}
    /** Runs after onWindowOpen when an opener shows the popup. */
    virtual void onWindowOpenAdditional() {}

    /** Called after the popup has been hidden by its quit button or by the veil. */
    std::function<void()> onWindowClose = [] {};
    /** Called by whoever opens the popup, after making it visible. */
    std::function<void()> onWindowOpen = [] {};

    QuitButton quitButton;
    float cornerRadius = 1.0f;
    juce::SharedResourcePointer<VelderFonts> fonts;
    juce::SharedResourcePointer<VelderColors> colours;
    bool useCustomBackgroundColour = false;
    juce::Colour customBackgroundColour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderPopupWindow)
};
