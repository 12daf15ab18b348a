// The threads a host really runs at once: the audio thread processes blocks while other
// threads automate parameters, save and restore state, and the message thread opens and
// closes the editor. Nothing may crash, race (scripts/sanitize.sh thread) or make the
// sound non-finite, and the state left at the end is the last one restored.
#include "plugin/TCProcessor.h"
#include "tests/popups/PopupTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace
{
class Concurrency : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, blockSize);
        audioThread = std::thread ([this] { runAudio(); });
    }

    void TearDown() override
    {
        stopAudio();
        EXPECT_GT (blocksProcessed.load(), 0);
        EXPECT_FALSE (nonFiniteOutput.load()) << "the output left the finite range";
    }

    void stopAudio()
    {
        running = false;
        if (audioThread.joinable())
            audioThread.join();
    }

    // Automation as a host sends it: random normalised values from a thread of its own.
    void automate (int changes, unsigned seed)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        const auto& parameters = processor.getParameters();
        for (auto i = 0; i < changes; ++i)
            parameters[static_cast<int> (random() % static_cast<unsigned> (parameters.size()))]->setValueNotifyingHost (value (random));
    }

    juce::MemoryBlock chunkWith (float normalised, int height)
    {
        TCProcessor source;
        for (auto* parameter : source.getParameters())
            parameter->setValueNotifyingHost (normalised);
        source.uiHeight = height;
        juce::MemoryBlock chunk;
        source.getStateInformation (chunk);
        return chunk;
    }

    static constexpr int blockSize = 256;
    TCProcessor processor;
    std::atomic<bool> running { true };
    std::atomic<int> blocksProcessed { 0 };
    std::atomic<bool> nonFiniteOutput { false };

private:
    void runAudio()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        auto phase = 0.0f;
        while (running)
        {
            for (auto i = 0; i < blockSize; ++i, phase += 0.0571f)
                for (auto channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, 0.5f * std::sin (phase + static_cast<float> (channel)));

            processor.processBlock (buffer, midi);

            for (auto channel = 0; channel < 2; ++channel)
                for (auto i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        nonFiniteOutput = true;
            ++blocksProcessed;
        }
    }

    std::thread audioThread;
};

// While automation runs, parameter changes keep posting messages and the queue may never
// drain: deliver what arrives for a bounded time (a message already started finishes).
void deliverMessagesFor (std::chrono::milliseconds duration)
{
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline)
        if (! dispatchNextSystemMessage())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

TEST_F (Concurrency, ParametersWrittenFromOtherThreadsWhileBlocksRun)
{
    std::thread first ([this] { automate (3000, 1); });
    std::thread second ([this] { automate (3000, 2); });
    first.join();
    second.join();

    // Once the writers stop, the next blocks apply their last values.
    processor.getParameters()[1]->setValueNotifyingHost (0.75f);
    const auto seen = blocksProcessed.load();
    while (blocksProcessed.load() < seen + 2)
        std::this_thread::yield();
    stopAudio();
    EXPECT_FLOAT_EQ (processor.valueTreeState.getRawParameterValue ("treble")->load(), 6.0f);
}

TEST_F (Concurrency, StateSavedAndRestoredWhileBlocksRun)
{
    const juce::MemoryBlock chunks[] = { chunkWith (0.25f, 600), chunkWith (0.75f, 900) };

    std::thread saver ([this] {
        for (auto i = 0; i < 300; ++i)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            EXPECT_GT (saved.getSize(), 9u);
        }
    });
    std::thread automation ([this] { automate (2000, 3); });

    for (auto i = 0; i < 300; ++i)
        processor.setStateInformation (chunks[i % 2].getData(), static_cast<int> (chunks[i % 2].getSize()));

    saver.join();
    automation.join();
    processor.setStateInformation (chunks[1].getData(), static_cast<int> (chunks[1].getSize()));

    juce::MemoryBlock last;
    processor.getStateInformation (last);
    EXPECT_EQ (last, chunks[1]);
    EXPECT_EQ (processor.uiHeight, 900);
}

TEST_F (Concurrency, EditorOpenedAndClosedWhileAutomationArrives)
{
    std::atomic<bool> automating { true };
    std::thread automation ([&] {
        for (unsigned seed = 10; automating; ++seed)
            automate (50, seed);
    });

    for (auto i = 0; i < 20; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        deliverMessagesFor (std::chrono::milliseconds (20));
        processor.editorBeingDeleted (editor.get()); // as a host does before closing the window
    }

    automating = false;
    automation.join();
    deliverPendingMessages();
}
} // namespace
