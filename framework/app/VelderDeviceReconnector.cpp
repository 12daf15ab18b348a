#include "framework/app/VelderDeviceReconnector.h"

VelderDeviceReconnector::VelderDeviceReconnector (juce::AudioDeviceManager& managerToWatch)
    : manager (managerToWatch)
{
    manager.addAudioCallback (this);
    startTimer (checkIntervalMs);
}

VelderDeviceReconnector::~VelderDeviceReconnector()
{
    manager.removeAudioCallback (this);
}

void VelderDeviceReconnector::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs,
                                                                int numSamples, const juce::AudioIODeviceCallbackContext&)
{
    // The manager adds what every callback but the first writes; this one adds nothing.
    for (int channel = 0; channel < numOutputs; ++channel)
        if (outputs[channel] != nullptr)
            juce::FloatVectorOperations::clear (outputs[channel], numSamples);

    blocks.fetch_add (1, std::memory_order_relaxed);
}

void VelderDeviceReconnector::audioDeviceAboutToStart (juce::AudioIODevice*)
{
    starts.fetch_add (1, std::memory_order_relaxed);
}

void VelderDeviceReconnector::audioDeviceError (const juce::String&)
{
    errorReported = true;
}

VelderDeviceReconnector::DeviceSetup VelderDeviceReconnector::currentSetup() const
{
    return { manager.getCurrentAudioDeviceType(), manager.getAudioDeviceSetup() };
}

void VelderDeviceReconnector::check()
{
    auto* device = manager.getCurrentAudioDevice();

    if (device == nullptr)
    {
        reopenIfBack();
        return;
    }

    if (! hasStoppedDelivering (*device))
        return;

    // Only a device seen playing with the set-up the manager still holds counts as gone: a
    // device the user left without channels, or just chose, is not.
    if (device == deliveringDevice && goodSetup.has_value())
    {
        const auto now = currentSetup();
        if (now.type == goodSetup->type && now.setup == goodSetup->setup)
            closeLostDevice();
    }
}

bool VelderDeviceReconnector::hasStoppedDelivering (juce::AudioIODevice& device)
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto blockCount = blocks.load (std::memory_order_relaxed);
    const auto startCount = starts.load (std::memory_order_relaxed);

    // A device (re)started since the last check gets the whole limit to deliver its first block.
    if (blockCount != blocksSeen || startCount != startsSeen || &device != deliveringDevice)
    {
        if (blockCount != blocksSeen && device.isOpen() && device.isPlaying())
        {
            deliveringDevice = &device;
            goodSetup = currentSetup();
        }
        else if (&device != deliveringDevice)
        {
            deliveringDevice = nullptr;
        }

        blocksSeen = blockCount;
        startsSeen = startCount;
        lastBlockTime = now;
    }

    const auto blockMs = device.getCurrentSampleRate() > 0.0
        ? 1000.0 * device.getCurrentBufferSizeSamples() / device.getCurrentSampleRate()
        : 0.0;
    const auto silent = now - lastBlockTime > juce::jmax (silenceLimitMs, 8.0 * blockMs);

    // JACK closes a device whose server went away; ALSA's thread just ends on a write error.
    return errorReported.exchange (false) || ! device.isOpen() || ! device.isPlaying() || silent;
}

void VelderDeviceReconnector::closeLostDevice()
{
    lostSetup = goodSetup;
    deliveringDevice = nullptr;
    manager.closeAudioDevice();
    leftAs = currentSetup();
    // Closing a device that has already stopped tells nobody; the window's notice and the
    // settings listen for this.
    manager.sendChangeMessage();
}

void VelderDeviceReconnector::reopenIfBack()
{
    if (! lostSetup.has_value())
        return;

    const auto now = currentSetup();
    if (now.type != leftAs.type || now.setup != leftAs.setup)
    {
        lostSetup.reset(); // the user chose something else meanwhile
        return;
    }

    juce::AudioIODeviceType* type = nullptr;
    for (auto* candidate : manager.getAvailableDeviceTypes())
        if (candidate->getTypeName() == lostSetup->type)
            type = candidate;

    if (type == nullptr)
        return;

    // The manager lists devices as it scanned them when they were there; look again. JUCE's
    // ALSA type keeps its first list for good, so there only the attempt to open tells.
    type->scanForDevices();
    const auto& wanted = lostSetup->setup;
    const auto listed = [type] (const juce::String& name, bool isInput) {
        return name.isEmpty() || type->getDeviceNames (isInput).contains (name);
    };

    if (! listed (wanted.outputDeviceName, false) || ! listed (wanted.inputDeviceName, true))
        return;

    const auto setup = wanted;
    if (manager.setAudioDeviceSetup (setup, false).isEmpty() && manager.getCurrentAudioDevice() != nullptr)
    {
        lostSetup.reset();
        manager.sendChangeMessage();
        return;
    }

    // A failed attempt clears the manager's device names; that was not the user.
    leftAs = currentSetup();
}
