// The stand-alone app's JACK device type against a real JACK server of the test's own.
#include "tests/app/ChildProgram.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace
{
/** Counts the blocks a device delivers. */
struct BlockCounter : juce::AudioIODeviceCallback
{
    // Silences every output channel before counting, because JACK runs this on its own thread
    // while the test reads the atomic count.
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        for (int channel = 0; channel < numOutputs; ++channel)
            juce::FloatVectorOperations::clear (outputs[channel], numSamples);
        ++blocks;
    }

    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    std::atomic<int> blocks { 0 };
};

// Polls every 20 ms and checks the condition at least once. It returns true as soon as the
// condition holds, or false once the millisecond counter passes the deadline.
bool waitFor (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (20);
    }
    return true;
}

TEST (JackDevice, OpensOnARunningServerAndPlays)
{
    // A server of this test's own, on the dummy backend (no sound card), that no other
    // program on the machine talks to.
    const auto serverName = "corvane-test-" + juce::String (juce::Time::currentTimeMillis());
    // JACK_DEFAULT_SERVER chooses the server name for both jackd and JACK clients. It is set
    // before the server starts and before the manager looks for devices. The timestamp keeps each
    // run's name unique.
    setenv ("JACK_DEFAULT_SERVER", serverName.toRawUTF8(), 1);
    // Runs without realtime scheduling on the dummy backend at 48000 Hz with a 256-frame period.
    ChildProgram server ({ "jackd", "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "256" });

    juce::AudioDeviceManager manager;
    juce::AudioIODeviceType* jack = nullptr;
    for (auto* type : manager.getAvailableDeviceTypes())
        if (type->getTypeName() == "JACK")
            jack = type;
    ASSERT_NE (jack, nullptr) << "no JACK device type";

    // Rescans on every poll, because the JACK type's name list only changes through
    // scanForDevices. The server gets up to ten seconds to appear.
    ASSERT_TRUE (waitFor ([&] { jack->scanForDevices(); return ! jack->getDeviceNames (false).isEmpty(); }, 10000))
        << "the JACK server never showed up";

    manager.setCurrentAudioDeviceType ("JACK", true);
    auto setup = manager.getAudioDeviceSetup();
    setup.outputDeviceName = jack->getDeviceNames (false)[0];
    setup.inputDeviceName = jack->getDeviceNames (true)[0];
    // An empty string from setAudioDeviceSetup means the device opened.
    ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());

    BlockCounter counter;
    manager.addAudioCallback (&counter);
    auto* device = manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getTypeName(), "JACK");
    // The rate comes from the server's -r option, not from the setup.
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    // More than ten blocks shows the callback keeps running rather than firing once.
    EXPECT_TRUE (waitFor ([&] { return counter.blocks.load() > 10; }, 5000)) << "no audio blocks arrived";

    manager.removeAudioCallback (&counter);
    manager.closeAudioDevice();
    // Cleared so that later tests in the same process do not look for this server.
    unsetenv ("JACK_DEFAULT_SERVER");
}
} // namespace
