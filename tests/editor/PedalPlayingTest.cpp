#include "tests/editor/PedalFixture.h"
#include "tests/popups/PopupTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
using Key = juce::KeyPress;
const auto shift = juce::ModifierKeys::shiftModifier;
const auto left = juce::ModifierKeys::leftButtonModifier;

enum class Start
{
    nothingFocused,
    treble,
    bass,
    volume,
    footswitch,
    aboutOpen
};

struct KeyCase
{
    const char* what;
    Start start;
    Key key;
    const char* parameterID; // the parameter the key may change
    float expected; // its plain value afterwards
    bool used; // false: the key goes on to the host
    bool aboutOpenAfter = false;
};

void PrintTo (const KeyCase& c, std::ostream* stream)
{
    *stream << c.what;
}

struct KeyTable : PedalFixture
    , ::testing::WithParamInterface<KeyCase>
{
    juce::Component* startFocus (Start start)
    {
        switch (start)
        {
            case Start::treble:
                return &pedal.trebleKnob;
            case Start::bass:
                return &pedal.bassKnob;
            case Start::volume:
                return &pedal.volumeKnob;
            case Start::footswitch:
                return &pedal.onButton;
            case Start::aboutOpen:
                // Opened from the keyboard: the focus moves to the popup's close button.
                grabKeyboardFocusFromKeyboard (editor->aboutButton);
                pressKey (Key (Key::returnKey));
                deliverPendingMessages();
                EXPECT_TRUE (editor->aboutWindow.quitButton.isKeyboardFocusVisible());
                return nullptr;
            case Start::nothingFocused:
                break;
        }
        return nullptr;
    }
};

TEST_P (KeyTable, KeyChangesItsParameterOrPopupAndNothingElse)
{
    const auto& c = GetParam();
    if (auto* target = startFocus (c.start))
        grabKeyboardFocusFromKeyboard (*target);
    ASSERT_EQ (editor->aboutWindow.isVisible(), c.start == Start::aboutOpen);

    const auto before = std::map<juce::String, float> { { ON_ID, plain (ON_ID) }, { TREBLE_ID, plain (TREBLE_ID) }, { BASS_ID, plain (BASS_ID) }, { VOLUME_ID, plain (VOLUME_ID) } };

    EXPECT_EQ (pressKey (c.key), c.used);
    deliverPendingMessages();

    for (const auto& [id, value] : before)
        EXPECT_NEAR (plain (id.toRawUTF8()), id == c.parameterID ? c.expected : value, 1.0e-4f) << id;
    EXPECT_EQ (editor->aboutWindow.isVisible(), c.aboutOpenAfter);
    EXPECT_EQ (editor->veil.isVisible(), c.aboutOpenAfter);

    // The keyboard goes on where it was before the popup opened, or stays in the popup.
    if (c.start == Start::aboutOpen)
    {
        EXPECT_TRUE ((c.aboutOpenAfter ? static_cast<juce::Component&> (editor->aboutWindow) : editor->aboutButton).hasKeyboardFocus (true));
    }
}

// Defaults: treble 0.8, bass -4.2, volume -3.4, on.
INSTANTIATE_TEST_SUITE_P (
    Keys,
    KeyTable,
    ::testing::Values (KeyCase { "up turns by half a step", Start::treble, Key (Key::upKey), TREBLE_ID, 1.3f, true },
                       KeyCase { "right as up", Start::treble, Key (Key::rightKey), TREBLE_ID, 1.3f, true },
                       KeyCase { "down", Start::treble, Key (Key::downKey), TREBLE_ID, 0.3f, true },
                       KeyCase { "shift-up by the finest step", Start::treble, Key (Key::upKey, shift, 0), TREBLE_ID, 0.9f, true },
                       KeyCase { "left as down", Start::bass, Key (Key::leftKey), BASS_ID, -4.7f, true },
                       KeyCase { "page up by 3 dB", Start::bass, Key (Key::pageUpKey), BASS_ID, -1.2f, true },
                       KeyCase { "page down", Start::bass, Key (Key::pageDownKey), BASS_ID, -7.2f, true },
                       KeyCase { "home to the bottom", Start::volume, Key (Key::homeKey), VOLUME_ID, -12.0f, true },
                       KeyCase { "end to the top", Start::volume, Key (Key::endKey), VOLUME_ID, 12.0f, true },
                       KeyCase { "space toggles the footswitch", Start::footswitch, Key (Key::spaceKey), ON_ID, 0.0f, true },
                       KeyCase { "return toggles the footswitch", Start::footswitch, Key (Key::returnKey), ON_ID, 0.0f, true },
                       KeyCase { "space on a knob goes to the host", Start::treble, Key (Key::spaceKey), TREBLE_ID, 0.8f, false },
                       KeyCase { "a letter goes to the host", Start::volume, Key ('a'), VOLUME_ID, -3.4f, false },
                       KeyCase { "a shortcut goes to the host", Start::treble, Key (Key::upKey, juce::ModifierKeys::commandModifier, 0), TREBLE_ID, 0.8f, false },
                       KeyCase { "escape closes the about window", Start::aboutOpen, Key (Key::escapeKey), ON_ID, 1.0f, true },
                       KeyCase { "space presses the focused close button", Start::aboutOpen, Key (Key::spaceKey), ON_ID, 1.0f, true },
                       KeyCase { "tab keeps to the about window", Start::aboutOpen, Key (Key::tabKey), ON_ID, 1.0f, true, true },
                       KeyCase { "an arrow under the about window goes to the host", Start::aboutOpen, Key (Key::upKey), TREBLE_ID, 0.8f, false, true },
                       KeyCase { "escape with nothing open goes to the host", Start::bass, Key (Key::escapeKey), ON_ID, 1.0f, false },
                       KeyCase { "keys with no focus go to the host", Start::nothingFocused, Key (Key::upKey), TREBLE_ID, 0.8f, false }),
    [] (const auto& test) { return "case" + std::to_string (test.index); });

TEST_F (PedalFixture, TabGoesTrebleBassVolumeFootswitchAboutAndRound)
{
    const std::vector<juce::Component*> order { &pedal.trebleKnob, &pedal.bassKnob, &pedal.volumeKnob, &pedal.onButton, &editor->aboutButton };

    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
    for (int lap = 0; lap < 2; ++lap)
    {
        for (auto* expected : order)
        {
            EXPECT_TRUE (pressKey (Key (Key::tabKey)));
            EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), expected) << expected->getName();
        }
    }
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it)
    {
        pressKey (Key (Key::tabKey, shift, 0));
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), *it) << (*it)->getName();
    }
}

/** The smallest rectangle holding every pixel that differs between two pictures. */
juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
    return area;
}

// The ring shows for keyboard focus only: a click that focuses a control leaves the
// picture as it was.
TEST_F (PedalFixture, FocusRingOnlyWhenTheFocusCameFromTheKeyboard)
{
    const auto snapshot = [this] { return editor->createComponentSnapshot (editor->getLocalBounds()); };
    const auto unfocused = snapshot();
    const auto knob = editor->getLocalArea (&pedal.bassKnob, pedal.bassKnob.getLocalBounds());

    mouse.click (mouse.centreOf (pedal.volumeKnob));
    mouse.moveTo ({ 1.0f, 500.0f });
    ASSERT_TRUE (pedal.volumeKnob.hasKeyboardFocus (false));
    EXPECT_FALSE (pedal.volumeKnob.isKeyboardFocusVisible());
    EXPECT_TRUE (differingArea (unfocused, snapshot()).isEmpty());

    pressKey (Key (Key::tabKey, shift, 0));
    ASSERT_TRUE (pedal.bassKnob.hasKeyboardFocus (false));
    EXPECT_TRUE (pedal.bassKnob.isKeyboardFocusVisible());
    const auto ring = differingArea (unfocused, snapshot());
    EXPECT_FALSE (ring.isEmpty());
    EXPECT_TRUE (knob.contains (ring)) << ring.toString() << " outside " << knob.toString();

    mouse.click (mouse.centreOf (pedal.bassKnob));
    mouse.moveTo ({ 1.0f, 500.0f });
    EXPECT_FALSE (pedal.bassKnob.isKeyboardFocusVisible());
    EXPECT_TRUE (differingArea (unfocused, snapshot()).isEmpty());
}
} // namespace
