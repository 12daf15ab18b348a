// The stand-alone app's audio device going away and coming back: an interface that is
// unplugged stops delivering blocks while JUCE still calls it open and playing and still
// lists it, as ALSA's devices do. (A JACK server that stops is played in the app tests.)
#include "framework/app/VelderDeviceReconnector.h"
#include "tests/standalone/MessagePump.h"
#include "tests/support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace
{
/** One output device that runs its callback on a thread of its own while it is plugged
    in. Like JUCE's ALSA type, it lists what it found at its first scan for good, so an
    unplugged device stays listed and only fails to open. */
class PluggableDeviceType : public juce::AudioIODeviceType
{
public:
    static constexpr const char* deviceName = "USB Audio CODEC";

    PluggableDeviceType() : AudioIODeviceType ("USB") {}

    std::atomic<bool> pluggedIn { true };
    int failedOpens = 0;

    void scanForDevices() override { names = { deviceName }; }
    juce::StringArray getDeviceNames (bool wantInputNames) const override { return wantInputNames ? juce::StringArray() : names; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        return device != nullptr && ! asInput ? names.indexOf (device->getName()) : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
    {
        if (! names.contains (outputName))
            return nullptr;
        if (! pluggedIn)
        {
            ++failedOpens;
            return nullptr;
        }
        return new Device (*this);
    }

private:
    class Device : public juce::AudioIODevice
        , private juce::Thread
    {
    public:
        explicit Device (PluggableDeviceType& t) : AudioIODevice (deviceName, "USB"), Thread ("fake interface"), type (t) {}
        ~Device() override { close(); }

        juce::StringArray getOutputChannelNames() override { return { "Out 1", "Out 2" }; }
        juce::StringArray getInputChannelNames() override { return {}; }
        juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
        juce::Array<int> getAvailableBufferSizes() override { return { 128, 256 }; }
        int getDefaultBufferSize() override { return 256; }

        juce::String open (const juce::BigInteger&, const juce::BigInteger& outputs, double rate, int size) override
        {
            active = outputs;
            active.setRange (2, 256, false);
            sampleRate = rate;
            bufferSize = size;
            opened = true;
            startThread();
            return {};
        }
        void close() override
        {
            stop();
            stopThread (2000);
            opened = false;
        }
        bool isOpen() override { return opened; }
        void start (juce::AudioIODeviceCallback* c) override
        {
            c->audioDeviceAboutToStart (this);
            const juce::ScopedLock sl (lock);
            callback = c;
        }
        void stop() override
        {
            juce::AudioIODeviceCallback* old = nullptr;
            {
                const juce::ScopedLock sl (lock);
                std::swap (old, callback);
            }
            if (old != nullptr)
                old->audioDeviceStopped();
        }
        bool isPlaying() override { return callback != nullptr; }
        juce::String getLastError() override { return {}; }
        int getCurrentBufferSizeSamples() override { return bufferSize; }
        double getCurrentSampleRate() override { return sampleRate; }
        int getCurrentBitDepth() override { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return active; }
        juce::BigInteger getActiveInputChannels() const override { return {}; }
        int getOutputLatencyInSamples() override { return 0; }
        int getInputLatencyInSamples() override { return 0; }

    private:
        // Like ALSA's thread, it ends at the first failed write and tells nobody.
        void run() override
        {
            juce::AudioBuffer<float> buffer (2, bufferSize);
            while (! threadShouldExit() && type.pluggedIn)
            {
                {
                    const juce::ScopedLock sl (lock);
                    if (callback != nullptr)
                        callback->audioDeviceIOCallbackWithContext (nullptr, 0, buffer.getArrayOfWritePointers(), 2, bufferSize, {});
                }
                wait (2);
            }
        }

        PluggableDeviceType& type;
        juce::CriticalSection lock;
        juce::AudioIODeviceCallback* callback = nullptr;
        juce::BigInteger active;
        double sampleRate = 0.0;
        int bufferSize = 0;
        bool opened = false;
    };

    juce::StringArray names;
};

bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pumpMessages (20);
    }
    return true;
}

struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};

class DeviceReconnector : public ::testing::Test
{
protected:
    void SetUp() override
    {
        type = new PluggableDeviceType();
        manager.addAudioDeviceType (std::unique_ptr<juce::AudioIODeviceType> (type));
        manager.setCurrentAudioDeviceType ("USB", true);
        auto setup = manager.getAudioDeviceSetup();
        setup.outputDeviceName = PluggableDeviceType::deviceName;
        setup.sampleRate = 44100.0;
        setup.bufferSize = 128;
        ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());
        chosen = manager.getAudioDeviceSetup();
        manager.addChangeListener (&changes);
    }

    void TearDown() override { manager.removeChangeListener (&changes); }

    /** Unplugs the interface and waits for the device to be closed. */
    void unplug()
    {
        type->pluggedIn = false;
        const auto before = changes.changes;
        ASSERT_TRUE (pumpUntil ([&] { return manager.getCurrentAudioDevice() == nullptr; },
                                static_cast<int> (VelderDeviceReconnector::silenceLimitMs) + 2000))
            << "the silent device stayed open";
        pumpMessages (50);
        EXPECT_GT (changes.changes, before) << "nobody was told that the device closed";
        EXPECT_TRUE (reconnector.isWaitingForDevice());
    }

    juce::AudioDeviceManager manager;
    PluggableDeviceType* type = nullptr;
    juce::AudioDeviceManager::AudioDeviceSetup chosen;
    ChangeCounter changes;
    VelderDeviceReconnector reconnector { manager };
};

TEST_F (DeviceReconnector, ClosesASilentDeviceAndReopensTheSameSetUpWhenItIsBack)
{
    pumpMessages (1200); // seen playing
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_FALSE (reconnector.isWaitingForDevice());

    unplug();
    pumpMessages (3 * VelderDeviceReconnector::checkIntervalMs);
    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr) << "reopened while unplugged";
    EXPECT_GE (type->failedOpens, 2) << "it stopped trying after a failed open";

    type->pluggedIn = true;
    ASSERT_TRUE (pumpUntil ([&] { return manager.getCurrentAudioDevice() != nullptr; }, 3 * VelderDeviceReconnector::checkIntervalMs))
        << "not reopened after the interface came back";
    EXPECT_FALSE (reconnector.isWaitingForDevice());
    EXPECT_TRUE (manager.getAudioDeviceSetup() == chosen) << "another set-up was opened";

    // It plays, and a second loss is handled like the first.
    pumpMessages (1200);
    unplug();
}

TEST_F (DeviceReconnector, LeavesAChoiceTheUserMadeMeanwhile)
{
    pumpMessages (1200);
    unplug();

    auto none = manager.getAudioDeviceSetup();
    none.outputDeviceName = {};
    manager.setAudioDeviceSetup (none, true);
    type->pluggedIn = true;
    pumpMessages (4 * VelderDeviceReconnector::checkIntervalMs);

    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr) << "the device the user turned off came back";
    EXPECT_FALSE (reconnector.isWaitingForDevice());
}

TEST_F (DeviceReconnector, ItsAudioCallbackNeitherLocksNorAllocates)
{
    juce::AudioBuffer<float> buffer (2, 512);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, 512);
    corvane::test::RealtimeGuard guard;
    static_cast<juce::AudioIODeviceCallback&> (reconnector).audioDeviceIOCallbackWithContext (nullptr, 0, buffer.getArrayOfWritePointers(), 2, 512, {});
    if (corvane::test::RealtimeGuard::isActive())
    {
        EXPECT_EQ (guard.heapCalls(), 0u) << guard.firstViolation();
        EXPECT_EQ (guard.blockingCalls(), 0u) << guard.firstViolation();
    }
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
}
} // namespace
