/*
 * Drives the pedal editor through the keyboard and mouse as a player would. It checks the
 * parameters, the about window, the value readout, the host's context menus and the focus ring.
 * Keys go through pressKey, which hands them to the editor's peer and reports whether the editor
 * used them; an unused key goes on to the host. The table-driven suites run one case per key or
 * drag, named in output through PrintTo. deliverPendingMessages and waitFor run the message loop,
 * so effects that arrive asynchronously appear before the checks.
 */
#include "tests/editor/PedalFixture.h"
#include "tests/popups/PopupTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
using Key = juce::KeyPress;
// Shift is used for shift-tab, shift-arrows and fine drags; the left-button flag marks mouse moves
// as part of a drag.
const auto shift = juce::ModifierKeys::shiftModifier;
const auto left = juce::ModifierKeys::leftButtonModifier;

// Where keyboard focus is before the key is pressed: nowhere, on one of the four controls, or
// inside an about window opened from the keyboard.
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
    // Whether the about window and the veil should still be visible after the key; closed unless
    // set.
    bool aboutOpenAfter = false;
};

// gtest prints a case through this overload, so a failing case is named by its what text.
void PrintTo (const KeyCase& c, std::ostream* stream)
{
    *stream << c.what;
}

struct KeyTable : PedalFixture
    , ::testing::WithParamInterface<KeyCase>
{
    // Returns the control to focus, or nullptr when there is none. For aboutOpen, it opens the
    // popup itself and returns nullptr so that the caller does not pull focus back out of the
    // popup.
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
                // Return on the keyboard-focused about button opens the window; the quit button
                // must then show keyboard focus.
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
    // The window must be open exactly in the aboutOpen cases before the key is pressed.
    ASSERT_EQ (editor->aboutWindow.isVisible(), c.start == Start::aboutOpen);

    // All four parameters are recorded first, so the check afterwards can require every parameter
    // except the case's own to be unchanged.
    const auto before = std::map<juce::String, float> { { ON_ID, plain (ON_ID) }, { TREBLE_ID, plain (TREBLE_ID) }, { BASS_ID, plain (BASS_ID) }, { VOLUME_ID, plain (VOLUME_ID) } };

    // False here means the key passed on to the host.
    EXPECT_EQ (pressKey (c.key), c.used);
    deliverPendingMessages();

    for (const auto& [id, value] : before)
        EXPECT_NEAR (plain (id.toRawUTF8()), id == c.parameterID ? c.expected : value, 1.0e-4f) << id;
    EXPECT_EQ (editor->aboutWindow.isVisible(), c.aboutOpenAfter);
    EXPECT_EQ (editor->veil.isVisible(), c.aboutOpenAfter);

    // The keyboard goes on where it was before the popup opened, or stays in the popup.
    if (c.start == Start::aboutOpen)
    {
        // When the window stays open, focus must be inside it (hasKeyboardFocus(true) counts its
        // children); once it closes, focus must be back on the about button.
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

// Nothing is focused at first, so the first tab lands on treble; two laps show that tab wraps from
// the about button back to treble.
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
    // After the laps focus is on the about button, so shift-tab is checked from the footswitch
    // (rbegin() + 1) back down to treble.
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it)
    {
        pressKey (Key (Key::tabKey, shift, 0));
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), *it) << (*it)->getName();
    }
}

struct DragCase
{
    const char* what;
    // Each move is a distance in pixels downward, negative for up, made with the given modifiers
    // held.
    std::vector<std::pair<float, juce::ModifierKeys>> moves; // pixels down, modifiers held
    float expected; // treble afterwards, from 0.8
};

void PrintTo (const DragCase& c, std::ostream* stream)
{
    *stream << c.what;
}

struct FineDrag : PedalFixture
    , ::testing::WithParamInterface<DragCase>
{};

// A plain drag covers the range in 250 pixels: 20 pixels turn 24 x 20 / 250 = 1.92.
TEST_P (FineDrag, ShiftCtrlAndCmdTurnTenTimesFiner)
{
    // The press carries the first move's modifiers with the left button, so a drag that starts
    // with Shift is fine from its first pixel.
    const auto& c = GetParam();
    auto at = mouse.centreOf (pedal.trebleKnob);
    mouse.press (at, c.moves.front().second.withFlags (juce::ModifierKeys::leftButtonModifier));
    for (const auto& [pixels, mods] : c.moves)
    {
        const auto held = mods.withFlags (juce::ModifierKeys::leftButtonModifier);
        // Each move is split into ten equal steps, so the knob sees a run of mouse moves, and a
        // change of modifiers between moves reaches it mid-drag.
        for (int step = 0; step < 10; ++step)
        {
            at = at.translated (0.0f, pixels / 10.0f);
            mouse.moveTo (at, held);
        }
    }
    mouse.release (at);
    EXPECT_NEAR (plain (TREBLE_ID), c.expected, 1.0e-4f);
}

// No modifier keys: a plain left-button drag.
const juce::ModifierKeys plainDrag {};

// 20 plain pixels turn 1.92, so 0.8 - 1.92 = -1.12, shown on the 0.1 grid as -1.1; a fine drag
// needs 200 pixels for the same turn. 100 fine pixels up add 0.96, giving 1.76, so 1.8. The
// mid-drag cases turn 1.92 plus 0.96, giving -2.1. 300 plain pixels would turn 28.8 and stop at
// -12. After coming back 100 pixels, the mouse is still 200 pixels below where it was pressed,
// 19.2 below 0.8, so the knob stays at -12.
INSTANTIATE_TEST_SUITE_P (
    Drags,
    FineDrag,
    ::testing::Values (DragCase { "plain", { { 20.0f, plainDrag } }, -1.1f },
                       DragCase { "shift, ten times the pixels", { { 200.0f, juce::ModifierKeys::shiftModifier } }, -1.1f },
                       DragCase { "ctrl", { { 200.0f, juce::ModifierKeys::ctrlModifier } }, -1.1f },
                       DragCase { "cmd", { { 200.0f, juce::ModifierKeys::commandModifier } }, -1.1f },
                       DragCase { "shift, up", { { -100.0f, juce::ModifierKeys::shiftModifier } }, 1.8f },
                       // Pressing or letting go of Shift mid-drag goes on from where the knob is.
                       DragCase { "shift pressed mid-drag", { { 20.0f, plainDrag }, { 100.0f, juce::ModifierKeys::shiftModifier } }, -2.1f },
                       DragCase { "shift let go mid-drag", { { 100.0f, juce::ModifierKeys::shiftModifier }, { 20.0f, plainDrag } }, -2.1f },
                       DragCase { "plain to the end", { { 300.0f, plainDrag } }, -12.0f },
                       DragCase { "back from beyond the end", { { 300.0f, plainDrag }, { -100.0f, plainDrag } }, -12.0f }),
    [] (const auto& test) { return "drag" + std::to_string (test.index); });

// A wheel move of 0.5 must raise bass by more than 0.5 from -4.2; the alt-click then returns it to
// its default.
TEST_F (PedalFixture, AltClickAndTheWheelStillWork)
{
    const auto centre = mouse.centreOf (pedal.bassKnob);
    mouse.wheel (centre, 0.5f);
    EXPECT_GT (plain (BASS_ID), -4.2f + 0.5f);

    mouse.click (centre, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
    EXPECT_NEAR (plain (BASS_ID), -4.2f, 1.0e-4f);
}

/** Runs the message loop until the condition holds or a second has passed. */
bool waitFor (const std::function<bool()>& condition)
{
    // Polls every 5 ms and delivers messages between polls. The condition is tested once more
    // after the deadline, so one met at the last moment still counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (1);
    while (! condition() && std::chrono::steady_clock::now() < deadline)
    {
        deliverPendingMessages();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return condition();
}

TEST_F (PedalFixture, ReadoutShowsTheParameterTextWhileDraggingAndBrieflyOnHover)
{
    auto& readout = pedal.valueReadout;
    // A 100 ms hover timeout keeps each wait well within waitFor's one second.
    readout.hoverTimeoutMs = 100;
    const auto outside = juce::Point<float> (1.0f, 500.0f);
    const auto knob = mouse.centreOf (pedal.trebleKnob);
    // The bounds of the pedal's other children, taken before and while the readout shows, prove
    // that showing it moves nothing else.
    const auto otherChildren = [this] {
        std::vector<juce::Rectangle<int>> bounds;
        for (auto* child : pedal.getChildren())
            if (child != &pedal.valueReadout)
                bounds.push_back (child->getBounds());
        return bounds;
    };
    const auto layout = otherChildren();
    EXPECT_FALSE (readout.isVisible());

    // 30 pixels up: 0.8 + 24 x 30 / 250 = 3.68, on the grid 3.7.
    mouse.press (knob);
    mouse.moveTo (knob.translated (0.0f, -30.0f), left);
    ASSERT_TRUE (readout.isVisible());
    EXPECT_EQ (readout.shownKnob(), &pedal.trebleKnob);
    EXPECT_EQ (readout.text(), "+3.7 dB");

    // 40 pixels below the press point: 0.8 - 3.84 = -3.04, shown as -3.0 dB.
    mouse.moveTo (knob.translated (0.0f, 40.0f), left);
    EXPECT_EQ (readout.text(), "-3.0 dB");

    // It lies beside the knob, clear of the other knobs, and moves nothing.
    EXPECT_FALSE (readout.getBounds().intersects (pedal.trebleKnob.getBounds()));
    EXPECT_FALSE (readout.getBounds().intersects (pedal.bassKnob.getBounds()));
    EXPECT_TRUE (pedal.getLocalBounds().contains (readout.getBounds()));
    EXPECT_EQ (otherChildren(), layout);

    // Still shown while the drag goes on outside the knob (down to the range's end); gone
    // once released there.
    mouse.moveTo (outside, left);
    EXPECT_TRUE (readout.isVisible());
    mouse.release (outside);
    EXPECT_FALSE (readout.isVisible());

    // Hovering shows the value for a moment; leaving hides it at once.
    mouse.moveTo (mouse.centreOf (pedal.volumeKnob));
    EXPECT_EQ (readout.shownKnob(), &pedal.volumeKnob);
    // The volume text carries no unit, unlike the two dB knobs.
    EXPECT_EQ (readout.text(), "-3.4");
    EXPECT_TRUE (waitFor ([&] { return ! readout.isVisible(); }));
    mouse.moveTo (mouse.centreOf (pedal.bassKnob));
    EXPECT_EQ (readout.text(), "-4.2 dB");
    mouse.moveTo (outside);
    EXPECT_FALSE (readout.isVisible());

    // A key turn shows the new value for a moment too.
    grabKeyboardFocusFromKeyboard (pedal.trebleKnob);
    pressKey (Key (Key::upKey));
    // The drag that ended past the bottom left treble at -12; one up key adds half a step, giving
    // -11.5 dB.
    EXPECT_EQ (readout.text(), "-11.5 dB");
    EXPECT_TRUE (waitFor ([&] { return ! readout.isVisible(); }));
}

/** A host that offers a menu for every parameter and notes what it was asked. */
struct StandInHostContext : juce::AudioProcessorEditorHostContext
{
    struct Menu : juce::HostProvidedContextMenu
    {
        // Records each position that showNativeMenu is asked to open at; its equivalent popup menu
        // is empty.
        explicit Menu (StandInHostContext& c) : context (c) {}
        juce::PopupMenu getEquivalentPopupMenu() const override { return {}; }
        void showNativeMenu (juce::Point<int> position) const override { context.shownAt.push_back (position); }
        StandInHostContext& context;
    };

    // The lookup is const, so askedFor is mutable, and the menu gets a writable reference through
    // const_cast to record into shownAt.
    std::unique_ptr<juce::HostProvidedContextMenu> getContextMenuForParameter (const juce::AudioProcessorParameter* p) const override
    {
        askedFor.push_back (p);
        if (! offersMenus)
            return {};
        return std::make_unique<Menu> (const_cast<StandInHostContext&> (*this));
    }

    // When false, the host returns no menu, as a host with no menu for that parameter does.
    bool offersMenus = true;
    mutable std::vector<const juce::AudioProcessorParameter*> askedFor;
    std::vector<juce::Point<int>> shownAt;
};

TEST_F (PedalFixture, RightClickOpensTheHostMenuForThatParameterWhereTheHostHasOne)
{
    StandInHostContext host;
    editor->setHostContext (&host);
    const auto right = juce::ModifierKeys::rightButtonModifier;

    const std::pair<juce::Component*, const char*> controls[] = { { &pedal.trebleKnob, TREBLE_ID }, { &pedal.bassKnob, BASS_ID }, { &pedal.volumeKnob, VOLUME_ID }, { &pedal.onButton, ON_ID } };
    for (const auto& [control, id] : controls)
    {
        // Cleared for each control so that the counts cover this click only.
        host.askedFor.clear();
        host.shownAt.clear();
        mouse.click (mouse.centreOf (*control), right);

        ASSERT_EQ (host.askedFor.size(), 1u) << id;
        EXPECT_EQ (host.askedFor.front(), &parameter (id));
        ASSERT_EQ (host.shownAt.size(), 1u) << id;
        // At the mouse, in the editor's coordinates.
        EXPECT_EQ (host.shownAt.front(), mouse.centreOf (*control).toInt()) << id;
    }

    // A host without a menu for it: nothing happens and nothing changes.
    host.offersMenus = false;
    host.shownAt.clear();
    mouse.click (mouse.centreOf (pedal.onButton), right);
    EXPECT_TRUE (host.shownAt.empty());
    EXPECT_GT (plain (ON_ID), 0.5f);
    EXPECT_NEAR (plain (TREBLE_ID), 0.8f, 1.0e-4f);

    // The context is detached before the local host is destroyed, since the editor outlives it.
    editor->setHostContext (nullptr);
}

/** The smallest rectangle holding every pixel that differs between two pictures. */
juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b)
{
    // Scans over a's size. The rectangle starts at the first differing pixel and grows by union;
    // identical pictures give an empty rectangle.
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

    // A mouse click focuses the volume knob with no ring; moving the mouse off the pedal hides
    // anything hover shows, such as the readout, before the snapshot.
    mouse.click (mouse.centreOf (pedal.volumeKnob));
    mouse.moveTo ({ 1.0f, 500.0f });
    ASSERT_TRUE (pedal.volumeKnob.hasKeyboardFocus (false));
    EXPECT_FALSE (pedal.volumeKnob.isKeyboardFocusVisible());
    EXPECT_TRUE (differingArea (unfocused, snapshot()).isEmpty());

    // Shift-tab from volume moves keyboard focus back to bass, which must draw a ring.
    pressKey (Key (Key::tabKey, shift, 0));
    ASSERT_TRUE (pedal.bassKnob.hasKeyboardFocus (false));
    EXPECT_TRUE (pedal.bassKnob.isKeyboardFocusVisible());
    const auto ring = differingArea (unfocused, snapshot());
    EXPECT_FALSE (ring.isEmpty());
    // Every pixel the ring changes must lie inside the bass knob's bounds.
    EXPECT_TRUE (knob.contains (ring)) << ring.toString() << " outside " << knob.toString();

    // Clicking the bass knob while it is focused turns the ring off again.
    mouse.click (mouse.centreOf (pedal.bassKnob));
    mouse.moveTo ({ 1.0f, 500.0f });
    EXPECT_FALSE (pedal.bassKnob.isKeyboardFocusVisible());
    EXPECT_TRUE (differingArea (unfocused, snapshot()).isEmpty());
}
} // namespace
