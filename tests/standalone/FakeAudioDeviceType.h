/*
 * A test-only JUCE device type whose device name lists are fixed at construction, so rescanning
 * changes nothing. Each Device it creates keeps a reference to the type and reads the channel
 * names, rates, buffer sizes, failure list and control-panel flag from the type's public fields at
 * the moment it is asked. A test can therefore change those fields after devices exist, but the
 * type must outlive every device it made. Opening a device records the requested channel masks,
 * rate and size. start and stop then call the given callback synchronously and never deliver audio
 * blocks.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** An audio device type of our own for tests that need devices this machine lacks:
    named channels, several types, chosen rates and buffer sizes, and devices that refuse
    to open. Its devices never run a thread; starting one only announces the start. */
class FakeAudioDeviceType : public juce::AudioIODeviceType
{
public:
    FakeAudioDeviceType (const juce::String& name, juce::StringArray inputDevices,
                         juce::StringArray outputDevices, bool separateInputsAndOutputs = true)
        : AudioIODeviceType (name),
          inputNames (std::move (inputDevices)),
          outputNames (std::move (outputDevices)),
          separate (separateInputsAndOutputs)
    {
    }

    /* These four fields are read live through each Device's reference, so edits apply to devices
       already created. */
    juce::StringArray inputChannelNames { "Analog In 1", "Analog In 2" };
    juce::StringArray outputChannelNames { "Analog Out 1", "Analog Out 2" };
    juce::Array<double> sampleRates { 44100.0, 48000.0, 96000.0 };
    juce::Array<int> bufferSizes { 64, 128, 256 };
    /* A device whose output or input name appears here refuses to open and returns an error
       string. */
    juce::StringArray devicesThatFailToOpen;
    bool devicesHaveControlPanel = false;
    /* Counts only the calls to createDevice that returned a device. */
    int devicesCreated = 0;

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override { return wantInputNames ? inputNames : outputNames; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    bool hasSeparateInputsAndOutputs() const override { return separate; }

    /* Only devices made by a FakeAudioDeviceType can be found. Any other device, or a name missing
       from the matching list (such as the empty input name of an output-only device), gives -1. */
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        if (auto* fake = dynamic_cast<Device*> (device))
            return (asInput ? inputNames : outputNames).indexOf (asInput ? fake->inputName : fake->outputName);

        return -1;
    }

    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override
    {
        /* One known name is enough. With createDevice ("Out A", "") the result is an output-only
           device, and the other name is kept as given even if it is unknown. */
        if (! outputNames.contains (outputDeviceName) && ! inputNames.contains (inputDeviceName))
            return nullptr;

        ++devicesCreated;
        return new Device (*this, outputDeviceName, inputDeviceName);
    }

    class Device : public juce::AudioIODevice
    {
    public:
        /* The device is named after its output, falling back to the input name when there is no
           output. */
        Device (FakeAudioDeviceType& t, const juce::String& output, const juce::String& input)
            : AudioIODevice (output.isNotEmpty() ? output : input, t.getTypeName()),
              type (t), outputName (output), inputName (input)
        {
        }

        /* An empty name on one side means that side has no channels at all. */
        juce::StringArray getOutputChannelNames() override { return outputName.isEmpty() ? juce::StringArray() : type.outputChannelNames; }
        juce::StringArray getInputChannelNames() override { return inputName.isEmpty() ? juce::StringArray() : type.inputChannelNames; }
        juce::Array<double> getAvailableSampleRates() override { return type.sampleRates; }
        juce::Array<int> getAvailableBufferSizes() override { return type.bufferSizes; }
        int getDefaultBufferSize() override { return type.bufferSizes[0]; }

        juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double rate, int size) override
        {
            /* The refusal happens before any state changes, so a refused device stays closed and
               keeps its earlier settings. */
            if (type.devicesThatFailToOpen.contains (outputName) || type.devicesThatFailToOpen.contains (inputName))
                return "The device " + getName() + " is busy";

            activeInputs = inputs;
            /* Clears every requested bit past the real channel count. With two input names, a
               request of 0b111 is stored as 0b011. */
            activeInputs.setRange (getInputChannelNames().size(), 256, false);
            activeOutputs = outputs;
            activeOutputs.setRange (getOutputChannelNames().size(), 256, false);
            sampleRate = rate;
            bufferSize = size;
            opened = true;
            /* An empty string tells the caller the open succeeded. */
            return {};
        }

        void close() override { opened = false; }
        bool isOpen() override { return opened; }

        void start (juce::AudioIODeviceCallback* c) override
        {
            callback = c;
            /* The pointer is dereferenced at once, so start needs a non-null callback. The
               announcement runs on the calling thread before the device counts as playing. */
            callback->audioDeviceAboutToStart (this);
            playing = true;
        }

        void stop() override
        {
            /* audioDeviceStopped is sent only after a start, so a second stop or a stop without a
               start sends nothing. */
            if (playing && callback != nullptr)
                callback->audioDeviceStopped();

            playing = false;
        }

        bool isPlaying() override { return playing; }
        juce::String getLastError() override { return {}; }
        int getCurrentBufferSizeSamples() override { return bufferSize; }
        double getCurrentSampleRate() override { return sampleRate; }
        int getCurrentBitDepth() override { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
        juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
        bool hasControlPanel() const override { return type.devicesHaveControlPanel; }
        int getOutputLatencyInSamples() override { return 0; }
        int getInputLatencyInSamples() override { return 0; }

        /* Public so that getIndexOfDevice and the tests can read which names a device was made
           from. */
        FakeAudioDeviceType& type;
        const juce::String outputName, inputName;

    private:
        /* Kept after stop, and replaced by the next start. */
        juce::AudioIODeviceCallback* callback = nullptr;
        juce::BigInteger activeInputs, activeOutputs;
        double sampleRate = 0.0;
        int bufferSize = 0;
        bool opened = false, playing = false;
    };

private:
    const juce::StringArray inputNames, outputNames;
    const bool separate;
};
