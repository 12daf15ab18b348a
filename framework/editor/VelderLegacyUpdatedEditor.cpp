/*
 * Builds the editor frame that product editors derive from. The constructor fills the about window
 * and preset panels and records the wrapper and host. buildEditor then runs the product's virtual
 * set-up steps before adding the frame's own top-bar buttons, veil and popups above them. A popup
 * opens through openPopup, whose onWindowOpen shows the veil, places the popup and may move the
 * keyboard into it. Closing goes through closeOpenPopups, whose onWindowClose hides the veil and
 * may hand the keyboard back to the opener. The editor also listens for keys on its top-level
 * window, and resized snaps every size to the aspect ratio before laying out and storing it in the
 * processor.
 */
#include "framework/editor/VelderLegacyUpdatedEditor.h"

#include "framework/VelderProductHooks.h"
#include "framework/editor/VelderEditorSizing.h"

#include <utility>

namespace
{
// The opening sequence every opener follows.
void openPopup (VelderPopupWindow& popup)
{
    // Made visible first, because onWindowOpen runs showVeilUnderPopup, and placeLegacyPopups
    // there sizes only visible popups and may give the popup's quit button the focus.
    popup.setVisible (true);
    popup.toFront (true);
    popup.onWindowOpen();
    popup.onWindowOpenAdditional();
}

void placeCentred (FloatPrecisionComponent& popup, float editorWidth, float editorHeight, float w, float h)
{
    // Centres a w by h rectangle in the editor; e.g. an 800 by 400 editor with w 256 and h 160
    // puts the top-left corner at (272, 120).
    popup.setBoundsFloat (editorWidth / 2.0f - w / 2.0f, editorHeight / 2.0f - h / 2.0f, w, h);
}
} // namespace

VelderLegacyUpdatedEditor::VelderLegacyUpdatedEditor (VelderLegacyUpdatedProcessor& processorToUse,
                                                      juce::AudioProcessorValueTreeState& state)
    : juce::AudioProcessorEditor (processorToUse),
      legacyProcessor (processorToUse),
      valueTreeState (state)
{
    aboutWindow.pluginLogo = getVelderImageFromAssets ("plugin_logo");
    aboutWindow.makerLogo = getVelderImageFromAssets ("velder_logo_bright");
    aboutWindow.versionLabel.setText (juce::String ("v ") + JucePlugin_VersionString, juce::dontSendNotification);
    // __DATE__ is the date this file was compiled, so the maker line follows the build of this
    // translation unit.
    aboutWindow.makerLabel.setText (VelderAboutWindow::makerLineForBuildDate (__DATE__), juce::dontSendNotification);

    setupPresetPanels();
    setAccessibilityTexts();

    // Runs last so the flags are set before the deriving editor calls buildEditor, whose
    // addLegacyComponents and setLegacyLambdas read isStandalone and isVst3Wrapper.
    checkWrappersAndType();
}

VelderLegacyUpdatedEditor::~VelderLegacyUpdatedEditor()
{
    // Detaches this editor as a key listener from the watched top-level window, so the window
    // keeps no listener that is being destroyed.
    watchKeysOf (nullptr);
}

void VelderLegacyUpdatedEditor::setAccessibilityTexts()
{
    setTitle (JucePlugin_Name);
    // Tab cycles through the editor's controls and wraps round.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    aboutButton.setTitle ("About");
    aboutButton.setDescription (juce::String ("Shows the version of ") + JucePlugin_Name);
    settingsButton.setTitle ("Settings");
    settingsButton.setDescription ("Audio and MIDI device settings");
    aboutWindow.setTitle (juce::String ("About ") + JucePlugin_Name);
    settingsWindow.setTitle ("Audio and MIDI settings");
    savePresetPanel.setTitle ("Save Preset");
    savePresetPanel.confirmButton.setTitle ("Save");
    savePresetPanel.textBox.setTitle ("Preset name");
    removePresetPanel.setTitle ("Remove Preset");
    removePresetPanel.confirmButton.setTitle ("Remove");
}

void VelderLegacyUpdatedEditor::setupPresetPanels()
{
    savePresetPanel.titleLabel.setText ("Save Preset", juce::dontSendNotification);
    savePresetPanel.confirmButton.setName ("SAVE");
    savePresetPanel.confirmButton.useCustomColour = true;
    savePresetPanel.confirmButton.customColour = colours->positive;

    auto& box = savePresetPanel.textBox;
    box.setIndents (0, 0);
    box.setJustification (juce::Justification::centred);
    // Limits preset names to 35 characters, with no filter on which characters are allowed.
    box.setInputRestrictions (35);
    box.setColour (juce::TextEditor::textColourId, colours->text1);
    box.setColour (juce::TextEditor::highlightedTextColourId, colours->text1);
    box.setColour (juce::TextEditor::backgroundColourId, colours->textBox1);
    box.setColour (juce::TextEditor::highlightColourId, colours->textBox2);
    box.setTextToShowWhenEmpty ("Preset Name", colours->text5);

    removePresetPanel.titleLabel.setText ("Remove Preset?", juce::dontSendNotification);
    removePresetPanel.confirmButton.setName ("REMOVE");
    removePresetPanel.confirmButton.useCustomColour = true;
    removePresetPanel.confirmButton.customColour = colours->negative;
}

VelderLegacyUpdatedEditor::HostFlags VelderLegacyUpdatedEditor::detectHost (juce::AudioProcessor::WrapperType wrapper,
                                                                            juce::PluginHostType::HostType host)
{
    // Static and free of editor state; wrapper and host are judged independently, and any host not
    // listed below leaves both host flags false.
    HostFlags detected;
    detected.isStandalone = wrapper == juce::AudioProcessor::wrapperType_Standalone;
    detected.isVst3Wrapper = wrapper == juce::AudioProcessor::wrapperType_VST3;

    using H = juce::PluginHostType;
    switch (host)
    {
        case H::AbletonLive6:
        case H::AbletonLive7:
        case H::AbletonLive8:
        case H::AbletonLive9:
        case H::AbletonLive10:
        case H::AbletonLive11:
        case H::AbletonLiveGeneric:
            detected.isAbletonLiveHost = true;
            break;

        case H::SteinbergCubase4:
        case H::SteinbergCubase5:
        case H::SteinbergCubase5Bridged:
        case H::SteinbergCubase6:
        case H::SteinbergCubase7:
        case H::SteinbergCubase8:
        case H::SteinbergCubase8_5:
        case H::SteinbergCubase9:
        case H::SteinbergCubase9_5:
        case H::SteinbergCubase10:
        case H::SteinbergCubase10_5:
        case H::SteinbergCubaseGeneric:
            detected.isCubaseHost = true;
            break;

        default:
            break;
    }
    return detected;
}

void VelderLegacyUpdatedEditor::checkWrappersAndType()
{
    // Finding the host means inspecting the process; do it once for every editor.
    static const auto hostType = juce::PluginHostType().type;

    const auto detected = detectHost (legacyProcessor.wrapperType, hostType);
    // ORing keeps a flag that is already true, so calling this again never clears one.
    isStandalone = isStandalone || detected.isStandalone;
    isAbletonLiveHost = isAbletonLiveHost || detected.isAbletonLiveHost;
    isCubaseHost = isCubaseHost || detected.isCubaseHost;
    isVst3Wrapper = isVst3Wrapper || detected.isVst3Wrapper;
}

void VelderLegacyUpdatedEditor::buildEditor()
{
    // The order matters: the product's components exist before the frame's children are added
    // above them and numbered after them for focus. setLambdas runs after setLegacyLambdas, so a
    // product's callback assigned to a frame member replaces the frame's. Attachments and
    // refreshUI come last, once every control exists.
    setupSections();
    addSections();
    addComponents();
    setLegacyLambdas();
    addLegacyComponents();
    setLambdas();
    setAttachments();
    refreshUI();
}

void VelderLegacyUpdatedEditor::addLegacyComponents()
{
    // The keyboard reaches the product's controls first, then the top bar.
    auto focusOrder = 0;
    // Only the product's children exist yet; those without an explicit order are numbered in child
    // order and others keep theirs. E.g. three unnumbered children get 1, 2 and 3, then ABOUT 4
    // and SETTINGS 5.
    for (auto* child : getChildren())
        if (child->getExplicitFocusOrder() == 0)
            child->setExplicitFocusOrder (++focusOrder);
    aboutButton.setExplicitFocusOrder (++focusOrder);
    settingsButton.setExplicitFocusOrder (++focusOrder);

    addAndMakeVisible (aboutButton);
    if (isStandalone)
        addAndMakeVisible (settingsButton);
    // The veil and popups start hidden and sit above every product component in z-order.
    addChildComponent (veil);
    addChildComponent (aboutWindow);
    // Only the VST3 build shows the trademark notice; placeLegacyPopups then makes the about
    // window one line taller.
    if (isVst3Wrapper)
    {
        aboutWindow.showTrademarkNotice = true;
        aboutWindow.addAndMakeVisible (aboutWindow.trademarkLabel);
    }
    addChildComponent (savePresetPanel);
    addChildComponent (removePresetPanel);
    if (isStandalone)
        addChildComponent (settingsWindow);
}

void VelderLegacyUpdatedEditor::setLegacyLambdas()
{
    veil.callbackOnMouseDown = [this] {
        // A veil click closes as if by mouse, so no popup hands the keyboard back to its opener.
        closeOpenPopups (false);
        onVeilClickedAdditional();
    };

    aboutButton.onClick = [this] {
        // Recorded before openPopup, because showVeilUnderPopup reads and clears it from inside
        // onWindowOpen.
        openingFromKeyboard = aboutButton.isKeyboardFocusVisible();
        openPopup (aboutWindow);
    };
    aboutWindow.onWindowOpen = [this] { showVeilUnderPopup (aboutWindow); };
    aboutWindow.onWindowClose = [this] { hideVeilAfter (aboutWindow, &aboutButton); };

    if (isStandalone)
    {
        settingsButton.onClick = [this] {
            openingFromKeyboard = settingsButton.isKeyboardFocusVisible();
            openSettings();
        };
        settingsWindow.onWindowOpen = [this] { showVeilUnderPopup (settingsWindow); };
        settingsWindow.onWindowClose = [this] { hideVeilAfter (settingsWindow, &settingsButton); };
    }

    setOldPresetStateLambdas();
}

void VelderLegacyUpdatedEditor::setOldPresetStateLambdas()
{
    savePresetPanel.onWindowOpen = [this] { showVeilUnderPopup (savePresetPanel); };
    // No opener is passed, so closing this panel from the keyboard moves the focus nowhere.
    savePresetPanel.onWindowClose = [this] { hideVeilAfter (savePresetPanel, nullptr); };
    savePresetPanel.confirmSave = [this] (juce::String name) { savePresetToFile (std::move (name)); };
    removePresetPanel.onWindowOpen = [this] { showVeilUnderPopup (removePresetPanel); };
    removePresetPanel.onWindowClose = [this] { hideVeilAfter (removePresetPanel, nullptr); };
    removePresetPanel.confirmRemove = [this] { removePresetFile(); };
}

void VelderLegacyUpdatedEditor::openSettings()
{
    // Does nothing in a plug-in, where settingsWindow was never added as a child.
    if (isStandalone)
        settingsWindow.openForStandaloneApp();
}

void VelderLegacyUpdatedEditor::showVeilUnderPopup (VelderPopupWindow& popup)
{
    veil.setVisible (true);
    placeLegacyPopups();

    // Opened from the keyboard: the keyboard goes on inside the popup.
    if (std::exchange (openingFromKeyboard, false))
        grabKeyboardFocusFromKeyboard (popup.quitButton);
}

bool VelderLegacyUpdatedEditor::closeOpenPopups (bool fromKeyboard)
{
    auto closedAny = false;
    for (VelderPopupWindow* popup : { static_cast<VelderPopupWindow*> (&aboutWindow),
                                      static_cast<VelderPopupWindow*> (&settingsWindow),
                                      static_cast<VelderPopupWindow*> (&savePresetPanel),
                                      static_cast<VelderPopupWindow*> (&removePresetPanel) })
    {
        if (popup->isVisible())
        {
            // Recorded before hiding, since hasKeyboardFocus (true) also counts the popup's
            // children and hiding moves the focus away.
            popup->closedFromKeyboard = fromKeyboard && popup->hasKeyboardFocus (true);
            popup->setVisible (false);
            // Runs hideVeilAfter, which reads closedFromKeyboard.
            popup->onWindowClose();
            closedAny = true;
        }
    }
    // True consumes Escape; false, with no popup open, lets it go on to the host.
    return closedAny;
}

void VelderLegacyUpdatedEditor::hideVeilAfter (VelderPopupWindow& popup, juce::Component* opener)
{
    veil.setVisible (false);

    // Closed from the keyboard: the keyboard goes on at the button that opened the popup.
    if (popup.closedFromKeyboard && opener != nullptr && opener->isShowing())
        grabKeyboardFocusFromKeyboard (*opener);
}

bool VelderLegacyUpdatedEditor::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
        return closeOpenPopups (true);

    // Nothing inside has the focus yet (a host or the app window holds it): Tab enters.
    const auto isTab = key.getKeyCode() == juce::KeyPress::tabKey && ! key.getModifiers().isAnyModifierKeyDown();
    // Plain Tab must carry no modifier; Shift-Tab must carry exactly Shift.
    const auto isShiftTab = key == juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);
    // Only when the focus is outside the editor and it is on screen; otherwise the editor's own
    // focus container handles Tab.
    if ((isTab || isShiftTab) && ! hasKeyboardFocus (true) && isShowing())
    {
        if (auto traverser = createKeyboardFocusTraverser())
        {
            const auto all = traverser->getAllComponents (this);
            if (! all.empty())
            {
                // Tab enters at the first component in traversal order, Shift-Tab at the last,
                // matching the direction of travel.
                grabKeyboardFocusFromKeyboard (isTab ? *all.front() : *all.back());
                return true;
            }
        }
    }
    return false;
}

bool VelderLegacyUpdatedEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Keys that nothing inside the editor has taken, on their way out of its window.
    return keyPressed (key);
}

void VelderLegacyUpdatedEditor::parentHierarchyChanged()
{
    juce::AudioProcessorEditor::parentHierarchyChanged();
    auto* topLevel = getTopLevelComponent();
    // With no parent the editor is its own top-level, so nothing is watched rather than listening
    // to itself.
    watchKeysOf (topLevel != this ? topLevel : nullptr);
}

void VelderLegacyUpdatedEditor::watchKeysOf (juce::Component* topLevel)
{
    // The early return keeps the listener from being added twice. watchedTopLevel is a
    // SafePointer, so a deleted window reads as null and needs no removal.
    if (watchedTopLevel == topLevel)
        return;
    if (watchedTopLevel != nullptr)
        watchedTopLevel->removeKeyListener (this);
    watchedTopLevel = topLevel;
    if (topLevel != nullptr)
        topLevel->addKeyListener (this);
}

bool VelderLegacyUpdatedEditor::showHostMenuForParameter (const juce::AudioProcessorParameter& parameter, juce::Point<int> position)
{
    auto* context = getHostContext();
    // The wrapper may offer no host context, as in a stand-alone build.
    if (context == nullptr)
        return false;

    auto menu = context->getContextMenuForParameter (&parameter);
    if (menu == nullptr)
        return false;

    menu->showNativeMenu (position);
    return true;
}

void VelderLegacyUpdatedEditor::resized()
{
    // Skips layout before the editor has a width, when the sizing would yield a zero size.
    if (getWidth() <= 0)
        return;

    // Live and Cubase keep their own plug-in window size; follow it when it is the smaller.
    std::optional<int> hostWindowHeight;
    if ((isAbletonLiveHost || isCubaseHost) && getParentComponent() != nullptr)
        hostWindowHeight = getParentComponent()->getHeight();

    // E.g. ratio 0.5, a request of 1000 by 600 and a 1920 by 1040 user area: 600 is under the
    // usable 988, so the width stays 1000 and the size becomes 1000 by 500. In Live with a
    // 400-high window the width is 800 and the size 800 by 400.
    const auto width = VelderEditorSizing::widthFor ({ getWidth(), getHeight() }, aspectRatio,
                                                     VelderEditorSizing::primaryUserArea(), hostWindowHeight, windowChrome);
    const auto size = VelderEditorSizing::sizeForWidth (width, aspectRatio);

    // A size change re-enters resized() from the whole-pixel width, which settles the height.
    setBounds (getX(), getY(), size.x, size.y);

    placeSections();
    placeComponents();
    placeLegacyUpdateButtons();
    placeLegacyPopups();

    // Kept on the processor, which outlives the editor, so a new editor can reopen at this size.
    legacyProcessor.uiWidth = getWidth();
    legacyProcessor.uiHeight = getHeight();
}

void VelderLegacyUpdatedEditor::placeLegacyUpdateButtons()
{
    const auto height = static_cast<float> (getHeight());
    // E.g. height 400: the bar is 20, buttons 19 high at top 0.5 and left 8. ABOUT is 47.5 wide;
    // SETTINGS starts at 65.95 and is 57 wide.
    const auto bar = height * topBarRatio;
    const auto buttonHeight = 0.95f * bar;
    const auto top = (bar - buttonHeight) / 2.0f;
    const auto left = 0.02f * height;

    aboutButton.setBoundsFloat (left, top, 2.5f * buttonHeight, buttonHeight);
    if (isStandalone)
        settingsButton.setBoundsFloat (left + 2.5f * buttonHeight + 0.55f * buttonHeight, top, 3.0f * buttonHeight, buttonHeight);
}

void VelderLegacyUpdatedEditor::placeLegacyPopups()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    if (isStandalone && settingsWindow.isVisible())
    {
        // A portrait editor takes the settings popup's size from its width and height; a landscape
        // one takes both from the height.
        if (isPortraitLayout)
            placeCentred (settingsWindow, w, h, 0.9f * w, 0.65f * h);
        else
            placeCentred (settingsWindow, w, h, 0.95f * h, 0.85f * h);
    }

    veil.setBoundsFloat (0.0f, 0.0f, w, h);

    if (aboutWindow.isVisible())
    {
        // E.g. landscape with h 400: base 180 gives a 288 by 180 window, or 210 high with the
        // notice. Portrait with w 400 and h 800 gives 336 by 332.56 with the notice.
        const auto base = isPortraitLayout ? 0.35f * h : 0.45f * h;
        // In a tall editor the notice (two gaps and two lines at the window's scale of
        // 0.9 w) needs 0.1314 w to stay clear of the maker line below it.
        const auto unit = isPortraitLayout ? 0.1314f * w : 0.075f * h;
        const auto lines = aboutWindow.showTrademarkNotice ? 1.0f : 0.0f;
        placeCentred (aboutWindow, w, h, base * (isPortraitLayout ? 1.2f : 1.6f), base + lines * unit);
    }

    if (savePresetPanel.isVisible())
        placeCentred (savePresetPanel, w, h, 0.64f * h, 0.40f * h);

    if (removePresetPanel.isVisible())
        placeCentred (removePresetPanel, w, h, 0.64f * h, 0.32f * h);
}
