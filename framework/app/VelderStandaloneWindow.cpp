/*
 * Builds the stand-alone app's window: a DocumentWindow that owns JUCE's StandalonePluginHolder, a
 * VelderDeviceReconnector on the holder's device manager, and a Content component with a notice
 * strip above the plug-in's editor. Content listens to the device manager and the holder's mute
 * value to show or hide the notice, and to the editor's own resizes to size itself. Sizing runs
 * both ways: the editor settles its size from the chrome it is told about and the window follows,
 * while the Constrainer turns frame drags into sizes the editor's constrainer allows. The options
 * menu, reset and close paths go through the holder to save, load or recreate the plug-in and its
 * state.
 */
#include "framework/app/VelderStandaloneWindow.h"

#include "framework/editor/VelderLegacyUpdatedEditor.h"
#include "framework/settings/NoAudioDeviceText.h"
#include "framework/app/VelderDeviceReconnector.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
/** The strip above the editor that says why the app is not playing what the user expects,
    with a button to the settings. */
class NoticeStrip : public juce::Component
{
public:
    // chrome, fitEditor and resized each add this height at the top while the strip shows; all
    // three must agree.
    static constexpr int height = 30;

    NoticeStrip()
    {
        setOpaque (true);
        message.setColour (juce::Label::textColourId, juce::Colours::black);
        addAndMakeVisible (message);
        addAndMakeVisible (settingsButton);
    }

    void setMessage (const juce::String& text) { message.setText (text, juce::dontSendNotification); }
    juce::String getMessage() const { return message.getText(); }

    void paint (juce::Graphics& g) override
    {
        auto r = getLocalBounds();
        g.setColour (juce::Colours::darkgoldenrod);
        // The bottom pixel row is the divider line; the rest of the strip is filled above it.
        g.fillRect (r.removeFromBottom (1));
        g.setColour (juce::Colours::lightgoldenrodyellow);
        g.fillRect (r);
    }

    void resized() override
    {
        auto r = getLocalBounds().reduced (5);
        settingsButton.setBounds (r.removeFromRight (70));
        message.setBounds (r);
    }

    juce::TextButton settingsButton { "Settings..." };

private:
    juce::Label message;
};
} // namespace

/** The window's content: the notice strip over the editor. It takes the editor's size (plus
    the strip's) whenever the editor resizes itself, and tells the editor what the window
    adds around it, so that the editor's size cap covers the whole window. */
class VelderStandaloneWindow::Content : public juce::Component
    , private juce::ComponentListener
    , private juce::Value::Listener
    , private juce::ChangeListener
{
public:
    explicit Content (VelderStandaloneWindow& window)
        : owner (window),
          holder (window.getHolder())
    {
        auto& processor = *holder.processor;
        // A processor without an editor of its own gets JUCE's generic one.
        editor.reset (processor.hasEditor() ? processor.createEditorIfNeeded()
                                            : new juce::GenericAudioProcessorEditor (processor));

        // Added hidden; updateNotice decides whether it shows.
        addChildComponent (notice);
        notice.settingsButton.onClick = [&window] { window.openSettings(); };

        if (editor != nullptr)
        {
            editor->addComponentListener (this);
            addAndMakeVisible (editor.get());
        }

        // The editor's SETTINGS button opens on this app's devices.
        if (auto* frame = dynamic_cast<VelderLegacyUpdatedEditor*> (editor.get()))
            frame->settingsWindow.setStandaloneHolder (&holder);

        // Referring to the holder's value routes changes of the mute setting to valueChanged.
        inputMuted.referTo (holder.getMuteInputValue());
        inputMuted.addListener (this);
        holder.deviceManager.addChangeListener (this);
        // Run once, so a window that opens without a device shows the notice from the start.
        updateNotice();
    }

    ~Content() override
    {
        // The listeners come off before the editor goes, and editorBeingDeleted tells the
        // processor before the unique_ptr deletes its editor.
        holder.deviceManager.removeChangeListener (this);

        if (editor != nullptr)
        {
            editor->removeComponentListener (this);
            holder.processor->editorBeingDeleted (editor.get());
            editor = nullptr;
        }
    }

    juce::AudioProcessorEditor* getEditor() const { return editor.get(); }
    NoticeStrip& getNotice() { return notice; }

    juce::ComponentBoundsConstrainer* getEditorConstrainer() const
    {
        return editor != nullptr ? editor->getConstrainer() : nullptr;
    }

    /** Everything the window shows around the editor: the native frame (if any), the
        window's own frame and title bar, and the notice while it shows. */
    juce::BorderSize<int> chrome() const
    {
        // Stays zero when there is no peer yet or the peer reports no frame size.
        juce::BorderSize<int> nativeFrame;
        if (auto* peer = owner.getPeer())
            if (const auto frame = peer->getFrameSizeIfPresent())
                nativeFrame = *frame;

        return nativeFrame.addedTo (owner.getContentComponentBorder())
            .addedTo (juce::BorderSize<int> (notice.isVisible() ? NoticeStrip::height : 0, 0, 0, 0));
    }

    /** Hands the current chrome to the editor and lets it size itself again within it. */
    void refreshEditorSize()
    {
        if (auto* frame = dynamic_cast<VelderLegacyUpdatedEditor*> (editor.get()))
        {
            // The editor is told the new chrome and laid out again even if its bounds stay the
            // same; fitEditor then makes the content follow the size it settles on.
            frame->windowChrome = chrome();
            frame->resized();
        }
        fitEditor();
    }

    void resized() override
    {
        auto r = getLocalBounds();

        if (notice.isVisible())
            notice.setBounds (r.removeFromTop (NoticeStrip::height));

        if (editor == nullptr)
            return;

        // A window resized from outside (its frame) resizes the editor, which has the last word.
        if (followingEditor)
            editor->setTopLeftPosition (r.getTopLeft());
        else
            editor->setBoundsConstrained (r);
    }

private:
    void updateNotice()
    {
        const auto noDevice = holder.deviceManager.getCurrentAudioDevice() == nullptr;
        // The mute only counts while the holder reports a potential feedback loop.
        const auto muted = holder.getProcessorHasPotentialFeedbackLoop() && (bool) inputMuted.getValue();

        // When there is no device and the input is muted as well, the missing device is what the
        // strip says.
        notice.setMessage (noDevice ? NoAudioDeviceText::headline()
                                    : TRANS ("Audio input is muted to avoid feedback loop"));

        // The layout changes only when visibility flips; a new message alone needs no resize.
        if (notice.isVisible() != (noDevice || muted))
        {
            notice.setVisible (noDevice || muted);
            refreshEditorSize();
        }
    }

    void fitEditor()
    {
        if (editor == nullptr)
            return;

        // While followingEditor is set, resized only moves the editor instead of constraining it,
        // so the setSize below cannot resize the editor and come back here through
        // componentMovedOrResized.
        const juce::ScopedValueSetter<bool> following (followingEditor, true);
        // The editor's size in this component's space, so a 600 by 400 editor with the notice
        // showing makes the content 600 by 430.
        const auto area = getLocalArea (editor.get(), editor->getLocalBounds());
        setSize (area.getWidth(), area.getHeight() + (notice.isVisible() ? NoticeStrip::height : 0));
        // Called directly because setSize does not call resized when the size is unchanged, yet a
        // notice that just appeared still moves the editor down.
        resized();
        // Deferred until the mouse buttons are up, so a window that is being dragged or resized is
        // not pulled back midway.
        owner.keepOnScreenOnceReleased();
    }

    // Only the editor is watched, so this runs when it resizes itself; moves are ignored.
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (wasResized)
            fitEditor();
    }

    void valueChanged (juce::Value&) override { updateNotice(); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { updateNotice(); }

    VelderStandaloneWindow& owner;
    juce::StandalonePluginHolder& holder;
    NoticeStrip notice;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Value inputMuted;
    bool followingEditor = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Content)
};

/** Sizes asked for through the window's frame go to the editor's own rules first, with
    the chrome taken off and put back. */
class VelderStandaloneWindow::Constrainer : public juce::ComponentBoundsConstrainer
{
public:
    explicit Constrainer (VelderStandaloneWindow& window) : owner (window) {}

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous, const juce::Rectangle<int>& limits,
                      bool stretchingTop, bool stretchingLeft, bool stretchingBottom, bool stretchingRight) override
    {
        // With no content yet, or an editor without a constrainer, JUCE's default rules apply.
        auto* content = owner.getContent();
        auto* decorated = content != nullptr ? content->getEditorConstrainer() : nullptr;

        if (decorated == nullptr)
        {
            ComponentBoundsConstrainer::checkBounds (bounds, previous, limits, stretchingTop, stretchingLeft,
                                                     stretchingBottom, stretchingRight);
            return;
        }

        // The editor's constrainer sees the request without the chrome: with 30 pixels at the top
        // and 4 on every other side, a 808 by 634 request reaches it as 800 by 600, and what it
        // returns gets the chrome back.
        const auto border = content->chrome();
        const auto requested = bounds;
        border.subtractFrom (bounds);
        decorated->checkBounds (bounds, border.subtractedFrom (previous), limits, stretchingTop, stretchingLeft,
                                stretchingBottom, stretchingRight);
        border.addTo (bounds);
        // The editor's constrainer may have moved the rectangle, so the requested position comes
        // back first and the checks below then pin the edge that is not dragged.
        bounds = bounds.withPosition (requested.getPosition());

        // The edge that is not being dragged stays where it was.
        if (stretchingTop && ! stretchingBottom)
            bounds = bounds.withBottomY (previous.getBottom());
        if (! stretchingTop && stretchingBottom)
            bounds = bounds.withY (previous.getY());
        if (stretchingLeft && ! stretchingRight)
            bounds = bounds.withRightX (previous.getRight());
        if (! stretchingLeft && stretchingRight)
            bounds = bounds.withX (previous.getX());
    }

private:
    VelderStandaloneWindow& owner;
};

VelderStandaloneWindow::VelderStandaloneWindow (const juce::String& title, juce::PropertySet* settings)
    : juce::DocumentWindow (title,
                            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      constrainer (std::make_unique<Constrainer> (*this))
{
    // Every frame drag goes through Constrainer.
    setConstrainer (constrainer.get());
    setTitleBarButtonsRequired (juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);

    // Called as Component's, so the button becomes a child of the window itself, which resized
    // places in the title bar.
    juce::Component::addAndMakeVisible (optionsButton);
    optionsButton.setTriggeredOnMouseDown (true);
    optionsButton.onClick = [this] { showOptionsMenu(); };

    // false: the holder does not own settings, which the app keeps and saves in its shutdown.
    holder = std::make_unique<juce::StandalonePluginHolder> (settings, false);
    // Created after the holder, whose device manager it watches, and destroyed before it.
    reconnector = std::make_unique<VelderDeviceReconnector> (holder->deviceManager);

    // Content needs the holder's processor, and placement needs the size the content gives the
    // window.
    updateContent();
    placeOnScreen();
}

VelderStandaloneWindow::~VelderStandaloneWindow()
{
    if (auto* settings = holder->settings.get())
    {
        settings->setValue ("windowX", getX());
        settings->setValue ("windowY", getY());
    }

    // The reconnector leaves the device manager first, then audio stops, and the editor goes
    // before the holder deletes the processor it belongs to.
    reconnector = nullptr;
    holder->stopPlaying();
    clearContentComponent();
    holder = nullptr;
}

VelderStandaloneWindow::Content* VelderStandaloneWindow::getContent() const
{
    return dynamic_cast<Content*> (getContentComponent());
}

void VelderStandaloneWindow::updateContent()
{
    // Each call builds a new Content and with it a new editor; setContentOwned deletes any content
    // it replaces.
    auto* content = new Content (*this);
    setContentOwned (content, true);

    if (auto* editor = content->getEditor())
        setResizable (editor->isResizable(), false);

    // The frame is known now; the editor sizes itself within the display with it.
    content->refreshEditorSize();
}

void VelderStandaloneWindow::placeOnScreen()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // Marks a position that was never saved; both coordinates must be saved for the stored
    // position to be used.
    constexpr int unset = -100;

    if (auto* settings = holder->settings.get())
    {
        const auto x = settings->getIntValue ("windowX", unset);
        const auto y = settings->getIntValue ("windowY", unset);

        if (x != unset && y != unset)
        {
            setTopLeftPosition (x, y);
            keepOnScreen();
            return;
        }
    }

    if (const auto* display = displays.getPrimaryDisplay())
        setTopLeftPosition (display->userArea.getCentreX() - getWidth() / 2, display->userArea.getCentreY() - getHeight() / 2);
    keepOnScreen();
}

void VelderStandaloneWindow::keepOnScreen()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getBounds());
    if (display == nullptr)
        return;

    const auto area = display->userArea;
    auto bounds = getBounds();
    // Clamps each coordinate into the user area, the left or top edge winning when the window is
    // larger: a 500-wide window at x 1800 on an area 1920 wide moves to x 1420.
    bounds.setPosition (juce::jmax (area.getX(), juce::jmin (bounds.getX(), area.getRight() - bounds.getWidth())),
                        juce::jmax (area.getY(), juce::jmin (bounds.getY(), area.getBottom() - bounds.getHeight())));

    // Only moves the window when the clamp changed its position.
    if (bounds.getPosition() != getPosition())
        setTopLeftPosition (bounds.getPosition());
}

void VelderStandaloneWindow::keepOnScreenOnceReleased()
{
    // A running timer is left alone, since starting it again would push the check back on every
    // resize.
    if (! isTimerRunning())
        startTimer (100);
}

void VelderStandaloneWindow::timerCallback()
{
    // Checked every 100 ms until all mouse buttons are up.
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;

    stopTimer();
    keepOnScreen();
}

void VelderStandaloneWindow::saveState()
{
    // Plug-in state, device state and window position go into settings, which the app writes to
    // disk in its shutdown.
    holder->savePluginState();
    holder->saveAudioDeviceState();

    if (auto* settings = holder->settings.get())
    {
        settings->setValue ("windowX", getX());
        settings->setValue ("windowY", getY());
    }
}

void VelderStandaloneWindow::openSettings()
{
    auto* content = getContent();
    if (auto* frame = content != nullptr ? dynamic_cast<VelderLegacyUpdatedEditor*> (content->getEditor()) : nullptr)
        frame->openSettings();
    else
        holder->showAudioSettingsDialog();
}

juce::String VelderStandaloneWindow::getNotice() const
{
    auto* content = getContent();
    return content != nullptr && content->getNotice().isVisible() ? content->getNotice().getMessage() : juce::String();
}

juce::Button* VelderStandaloneWindow::getNoticeButton() const
{
    auto* content = getContent();
    return content != nullptr ? &content->getNotice().settingsButton : nullptr;
}

void VelderStandaloneWindow::showOptionsMenu()
{
    juce::PopupMenu menu;
    menu.addItem (audioSettingsItem, TRANS ("Audio/MIDI Settings..."));
    menu.addSeparator();
    menu.addItem (saveStateItem, TRANS ("Save current state..."));
    menu.addItem (loadStateItem, TRANS ("Load a saved state..."));
    menu.addSeparator();
    menu.addItem (resetItem, TRANS ("Reset to default state"));

    // The menu is asynchronous and the window may be deleted before an item is picked, so the
    // callback checks the SafePointer first.
    juce::Component::SafePointer<VelderStandaloneWindow> window (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (optionsButton), [window] (int item) {
        if (window != nullptr)
            window->handleMenuResult (item);
    });
}

void VelderStandaloneWindow::handleMenuResult (int item)
{
    switch (item)
    {
        case audioSettingsItem: openSettings(); break;
        case saveStateItem: holder->askUserToSaveState(); break;
        case loadStateItem: holder->askUserToLoadState(); break;
        case resetItem: resetToDefaultState(); break;
        default: break;
    }
}

void VelderStandaloneWindow::resetToDefaultState()
{
    // Audio stops and the editor goes before the plug-in is deleted; the stored state is removed
    // from settings so it does not come back on a later start.
    holder->stopPlaying();
    clearContentComponent();
    holder->deletePlugin();

    if (auto* settings = holder->settings.get())
        settings->removeValue ("filterState");

    holder->createPlugin();
    updateContent();
    holder->startPlaying();
}

void VelderStandaloneWindow::closeButtonPressed()
{
    // quit() bypasses systemRequestedQuit, so the plug-in state is saved here first.
    holder->savePluginState();
    juce::JUCEApplicationBase::quit();
}

void VelderStandaloneWindow::resized()
{
    juce::DocumentWindow::resized();
    // The options button sits at the left of the title bar, 8 pixels shorter than the bar.
    optionsButton.setBounds (8, 6, 60, getTitleBarHeight() - 8);
}
