#pragma once

#include "framework/processor/VelderLegacyUpdatedProcessor.h"
#include "framework/widgets/VelderColors.h"
#include "framework/widgets/VelderFonts.h"
#include "framework/editor/VelderTopBarButton.h"
#include "framework/popups/RemovePresetPanel.h"
#include "framework/popups/SavePresetPanel.h"
#include "framework/popups/VelderAboutWindow.h"
#include "framework/popups/VelderBackgroundVeil.h"
#include "framework/settings/VelderStandaloneSettingsWindow.h"

/** The maker's editor frame: the top bar, the veil and every popup, the resizing rules
    and the host detection. A product editor derives from it, sets its proportions and
    first size in its constructor, then calls buildEditor(), which runs the set-up steps
    below in their fixed order. Every resize keeps height = aspectRatio x width within
    95 % of the primary display and writes the size back into the processor. */
class VelderLegacyUpdatedEditor : public juce::AudioProcessorEditor
    , private juce::KeyListener
{
public:
    VelderLegacyUpdatedEditor (VelderLegacyUpdatedProcessor& processor, juce::AudioProcessorValueTreeState& state);
    ~VelderLegacyUpdatedEditor() override;

    virtual void setupSections() {}
    virtual void addSections() {}
    virtual void addComponents() {}
    virtual void placeSections() {}
    virtual void placeComponents() {}
    virtual void setAttachments() {}
    virtual void setLambdas() {}
    virtual void refreshUI() {}
    virtual void onVeilClickedAdditional() {}
    virtual void placeLegacyUpdateButtons();
    // A product hook whose signature products already override.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual void savePresetToFile (juce::String) {}
    virtual void removePresetFile() {}

    void resized() override;

    /** Escape closes the open popups; Tab brings the focus into the editor when nothing in
        it has the focus yet. Every other key goes on to the host. */
    bool keyPressed (const juce::KeyPress& key) override;
    void parentHierarchyChanged() override;

    /** Hides every open popup, each followed by its onWindowClose; true if one was open.
        Closed from the keyboard, the keyboard goes back to the button that opened it. */
    bool closeOpenPopups (bool fromKeyboard);

    /** Opens the host's own menu for a parameter (automation, MIDI learn and the like) at a
        point of the editor, where the host offers one; false where it offers none. */
    bool showHostMenuForParameter (const juce::AudioProcessorParameter& parameter, juce::Point<int> position);

    void checkWrappersAndType();
    void setLegacyLambdas();
    void setOldPresetStateLambdas();
    void placeLegacyPopups();

    /** Opens the audio and MIDI settings popup (stand-alone only): the SETTINGS button's
        action, and every other way in to the settings. */
    void openSettings();

    struct HostFlags
    {
        bool isVst3Wrapper = false, isAbletonLiveHost = false, isCubaseHost = false, isStandalone = false;
    };

    /** What the frame makes of a wrapper and a host: Live and Cubase, in every version JUCE
        knows, get the host-window rule of resized(). */
    static HostFlags detectHost (juce::AudioProcessor::WrapperType wrapper, juce::PluginHostType::HostType host);

    VelderLegacyUpdatedProcessor& legacyProcessor;
    juce::AudioProcessorValueTreeState& valueTreeState;
    bool isVst3Wrapper = false;
    bool isAbletonLiveHost = false;
    bool isCubaseHost = false;
    bool isStandalone = false;
    bool isPortraitLayout = false;
    float aspectRatio = 0.5f;
    float topBarRatio = 0.05f;

    /** What the window holding the editor adds around it on screen (title bar, frame,
        notices): set by the stand-alone window, so that the size cap covers the whole
        window. Zero in a plug-in host, whose window is its own. */
    juce::BorderSize<int> windowChrome;
    juce::SharedResourcePointer<VelderColors> colours;
    juce::SharedResourcePointer<VelderFonts> fonts;
    VelderBackgroundVeil veil;
    VelderAboutWindow aboutWindow;
    VelderTopBarButton aboutButton { "ABOUT" };
    VelderTopBarButton settingsButton { "SETTINGS" };
    VelderStandaloneSettingsWindow settingsWindow;
    SavePresetPanel savePresetPanel;
    RemovePresetPanel removePresetPanel;

protected:
    /** Runs the product's set-up steps, wires and adds the frame's own children above the
        product's, then connects and refreshes: call once the first size is set. */
    void buildEditor();

private:
    void setupPresetPanels();
    void setAccessibilityTexts();
    void addLegacyComponents();
    void showVeilUnderPopup (VelderPopupWindow& popup);
    void hideVeilAfter (VelderPopupWindow& popup, juce::Component* opener);
    void watchKeysOf (juce::Component* topLevel);
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    juce::Component::SafePointer<juce::Component> watchedTopLevel;
    bool openingFromKeyboard = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderLegacyUpdatedEditor)
};
