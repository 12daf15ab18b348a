#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <optional>

/** Watches the stand-alone app's audio device and brings it back after it went away. JUCE
    keeps a device whose JACK server stopped, or whose USB interface was unplugged, as the
    current one although it plays nothing; this closes such a device, so that the app says
    no device is open, and reopens the same set-up once its device type lists the device
    again. It never overrides the user: a set-up or device type changed by hand since the
    device went away is left alone.

    Everything but the counting in the audio callback runs on the message thread, from a
    timer; a device type is rescanned only while the device is away, and only that type. */
class VelderDeviceReconnector : public juce::AudioIODeviceCallback
    , private juce::Timer
{
public:
    explicit VelderDeviceReconnector (juce::AudioDeviceManager& managerToWatch);
    ~VelderDeviceReconnector() override;

    /** True while a device went away and has not been reopened. */
    bool isWaitingForDevice() const { return lostSetup.has_value(); }

    /** How often the device is checked, and the longest a playing device may go without
        a block before it counts as gone (longer for very large buffers). */
    static constexpr int checkIntervalMs = 500;
    static constexpr double silenceLimitMs = 2000.0;

    /** Runs one check now, as the timer does. */
    void check();

    /** The callback it adds to the manager: it counts blocks and writes silence. */
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override;

private:
    struct DeviceSetup
    {
        juce::String type;
        juce::AudioDeviceManager::AudioDeviceSetup setup;
    };

    void audioDeviceAboutToStart (juce::AudioIODevice*) override;
    void audioDeviceStopped() override {}
    void audioDeviceError (const juce::String&) override;
    void timerCallback() override { check(); }

    DeviceSetup currentSetup() const;
    bool hasStoppedDelivering (juce::AudioIODevice& device);
    void closeLostDevice();
    void reopenIfBack();

    juce::AudioDeviceManager& manager;

    // Written by the audio thread (or the device's own thread), read by the timer.
    std::atomic<juce::uint32> blocks { 0 };
    std::atomic<juce::uint32> starts { 0 };
    std::atomic<bool> errorReported { false };

    juce::uint32 blocksSeen = 0, startsSeen = 0;
    double lastBlockTime = 0.0;
    juce::AudioIODevice* deliveringDevice = nullptr; // compared only, never used
    std::optional<DeviceSetup> goodSetup, lostSetup;
    DeviceSetup leftAs; // the manager's set-up as this last left it, while the device is away

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderDeviceReconnector)
};
