#pragma once

#include "plugin/ParameterIDs.h"
#include "plugin/TCProcessor.h"
#include "plugin/editor/TCEditor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/MouseDriver.h"

#include <gtest/gtest.h>

/** An editor on a processor, shown in its own window so it can be clicked. */
struct PedalFixture : ::testing::Test
{
    ScopedUserArea area { { 0, 0, 1920, 1200 } };
    TCProcessor processor;
    std::unique_ptr<TCEditor> editor { dynamic_cast<TCEditor*> (processor.createEditor()) };
    TCMainSection& pedal = editor->mainSection;
    MouseDriver mouse { *editor };

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.valueTreeState.getParameter (id); }
    float plain (const char* id) { return processor.valueTreeState.getRawParameterValue (id)->load(); }
    void setPlain (const char* id, float value)
    {
        parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value));
    }

    /** A key pressed in the editor's window, as the windowing system delivers it; true if
        the window used it, false if it goes on to the host. */
    bool pressKey (const juce::KeyPress& key) { return editor->getPeer()->handleKeyPress (key); }
};
