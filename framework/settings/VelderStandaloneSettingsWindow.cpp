/*
 * Builds and opens the stand-alone settings popup. The constructor styles the window's own
 * look-and-feel, open() replaces the device selector and ties the mute toggle to a shared value,
 * and placeComponents() sizes the mute row and hands the selector its row geometry.
 * openForStandaloneApp and openForHolder reach open() through the stored holder and
 * findChannelLimits.
 */
#include "framework/settings/VelderStandaloneSettingsWindow.h"

#include "framework/settings/RowLabel.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

VelderStandaloneSettingsWindow::VelderStandaloneSettingsWindow()
{
    lookAndFeel.setColour (juce::ResizableWindow::backgroundColourId, colours->background1);
    lookAndFeel.setColour (juce::Label::textColourId, colours->text1);
    lookAndFeel.setColour (juce::ListBox::textColourId, colours->text1);
    lookAndFeel.setColour (juce::ListBox::backgroundColourId, colours->field);
    lookAndFeel.setColour (juce::ListBox::outlineColourId, colours->field);
    lookAndFeel.setColour (juce::ScrollBar::thumbColourId, colours->scrollThumb);
    lookAndFeel.setColour (juce::ComboBox::textColourId, colours->text1);
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, colours->background3);
    setLookAndFeel (&lookAndFeel);

    muteLabel.setJustificationType (juce::Justification::centredRight);
    // The label lets clicks through to whatever lies beneath it.
    muteLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (muteLabel);

    addAndMakeVisible (muteButton);
}

VelderStandaloneSettingsWindow::~VelderStandaloneSettingsWindow()
{
    // The selector and its children are destroyed while this window still uses the look-and-feel,
    // which is cleared before the member itself goes.
    deviceSelector.reset();
    setLookAndFeel (nullptr);
}

void VelderStandaloneSettingsWindow::placeComponents()
{
    const auto x = localFloatBounds.getX();
    const auto y = localFloatBounds.getY();
    const auto w = localFloatBounds.getWidth();
    const auto h = localFloatBounds.getHeight();

    auto scale = h;

    // An 800 × 600 parent is wider than tall, so the scale is 0.85 × 600 = 510; a taller parent
    // gives 1.35 × its width. With no parent, the window's own height is used.
    if (auto* parent = getParentComponent())
        scale = parent->getHeight() > parent->getWidth() ? 1.35f * (float) parent->getWidth()
                                                         : 0.85f * (float) parent->getHeight();

    // The mute row's centre sits 0.0425 × scale below the top, about 21.7 px at scale 510.
    const auto centreY = y + 0.02f * scale + 0.0225f * scale;

    muteButton.setBounds ((int) (x + 0.25f * w), (int) (centreY - 0.0225f * scale),
                          (int) (0.2f * w), (int) (0.045f * scale));
    muteLabel.setBounds ((int) (x + 0.1f * w), (int) (centreY - 0.014f * scale),
                         (int) (0.14f * w), (int) (0.028f * scale));
    // In the rows' one font, which the selector settles for its own rows and its panel's.
    muteLabel.setFont (RowLabel::fontForRows (fonts->regular.withHeight (0.028f * scale), 0.2f * w));

    if (deviceSelector != nullptr)
    {
        // These values are set before the bounds, because the selector lays its rows out from
        // them; its rows are 3% lower than the mute button.
        deviceSelector->rowHeight = 0.97f * 0.045f * scale;
        deviceSelector->textHeight = 0.028f * scale;
        deviceSelector->labelWidth = 0.2f * w;
        deviceSelector->rowGap = 0.025f * h;
        deviceSelector->controlX = 0.25f * w;
        deviceSelector->labelX = 0.04f * w;
        deviceSelector->setBoundsFloat (x, y + 0.065f * scale + 0.025f * h, w, h - 0.065f * scale - 0.05f * h);
        // This font is read after the bounds are set, since the selector's resized() is where it
        // is settled.
        muteLabel.setFont (deviceSelector->rowLabelFont);
    }
}

void VelderStandaloneSettingsWindow::setStandaloneHolder (juce::StandalonePluginHolder* holder)
{
    standaloneHolder = holder;
}

void VelderStandaloneSettingsWindow::openForStandaloneApp()
{
    if (standaloneHolder != nullptr)
        openForHolder (*standaloneHolder);
}

void VelderStandaloneSettingsWindow::openForHolder (juce::StandalonePluginHolder& holder)
{
    const auto limits = findChannelLimits (holder);
    open (holder.deviceManager, limits.maxInputs, limits.maxOutputs, holder.getMuteInputValue());
}

VelderStandaloneSettingsWindow::ChannelLimits
    VelderStandaloneSettingsWindow::findChannelLimits (juce::StandalonePluginHolder& holder)
{
    ChannelLimits limits;

    if (holder.channelConfiguration.size() > 0)
    {
        const auto& defaultConfig = holder.channelConfiguration.getReference (0);
        // jmax holds each count at 0 or above; with no configuration and no processor, both limits
        // stay 0.
        limits.maxInputs = juce::jmax (0, (int) defaultConfig.numIns);
        limits.maxOutputs = juce::jmax (0, (int) defaultConfig.numOuts);
    }

    if (holder.processor != nullptr)
    {
        // A bus's default layout wins over the configuration: a {2, 2} configuration with only a
        // mono input bus gives 1 input and 2 outputs.
        if (auto* bus = holder.processor->getBus (true, 0))
            limits.maxInputs = juce::jmax (0, bus->getDefaultLayout().size());

        if (auto* bus = holder.processor->getBus (false, 0))
            limits.maxOutputs = juce::jmax (0, bus->getDefaultLayout().size());
    }

    return limits;
}

void VelderStandaloneSettingsWindow::open (juce::AudioDeviceManager& deviceManager, int maxInputChannels,
                                           int maxOutputChannels, juce::Value& muteInput)
{
    // The old selector is destroyed first, so the old and new selectors are never both alive.
    deviceSelector.reset();
    // There is no input or output minimum; both MIDI lists are shown, channels are not paired, and
    // advanced settings are not hidden behind a button.
    deviceSelector = std::make_unique<VelderDeviceSelector> (deviceManager, 0, maxInputChannels, 0, maxOutputChannels,
                                                             true, true, false, false);
    addAndMakeVisible (deviceSelector.get());

    // referTo shares the value, so the toggle and the given mute value change together.
    muteButton.getToggleStateValue().referTo (muteInput);

    setVisible (true);
    toFront (true);
    onWindowOpen();
    onWindowOpenAdditional();
}
