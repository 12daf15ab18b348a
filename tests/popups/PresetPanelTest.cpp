/*
 * Tests the save and remove preset panels by placing each as a hidden child of a 625 x 1000 editor
 * component on the desktop and driving it directly: key presses go straight into the text box,
 * button click handlers are called, and panels are reopened. The fixture template records, at
 * every onWindowClose callback, whether the panel was still visible, so tests can check that
 * hiding happens before the close is reported. open() follows a fixed order: show, bring to front,
 * set float bounds centred on the editor, then run the panel's open hook. The last two tests check
 * the float layout against numbers derived from the editor's short side.
 */
#include "framework/popups/RemovePresetPanel.h"
#include "framework/popups/SavePresetPanel.h"
#include "tests/popups/PopupTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** A preset panel inside a 625 x 1000 editor window on the display, opened as the editor
    opens its popups, recording what it reports. */
template <typename Panel>
struct PanelInEditor : ::testing::Test
{
    // The editor goes onto the desktop and is made visible before any test runs, so toFront and
    // keyboard focus in open() act on a real window; the panel starts as a hidden child.
    PanelInEditor()
    {
        editor.setSize (625, 1000);
        editor.addChildComponent (panel);
        editor.addToDesktop (0);
        editor.setVisible (true);
        // Records visibility at the moment of the close callback; every test expects false, so the
        // panel must already be hidden when onWindowClose fires.
        panel.onWindowClose = [this] { closedWhileVisible.push_back (panel.isVisible()); };
    }

    // Removes the native window that the constructor created.
    ~PanelInEditor() override { editor.removeFromDesktop(); }

    void open (float w, float h)
    {
        panel.setVisible (true);
        panel.toFront (true);
        // Centres the panel on the editor's midpoint (312.5, 500); for example, a 400 x 250 panel
        // lands at (112.5, 375).
        panel.setBoundsFloat (312.5f - w / 2.0f, 500.0f - h / 2.0f, w, h);
        // The open hook runs only after visibility and bounds are set; the reopening test relies
        // on it to clear the box and move focus.
        panel.onWindowOpenAdditional();
    }

    juce::Component editor;
    Panel panel;
    std::vector<bool> closedWhileVisible;
};

struct SavePanel : PanelInEditor<SavePresetPanel>
{
    SavePanel()
    {
        // Each confirmed name is appended, so tests can count saves and compare the exact string
        // handed over.
        panel.confirmSave = [this] (const juce::String& name) { saved.push_back (name); };
        // Every SavePanel test starts with the panel already open at 400 x 250.
        open (400.0f, 250.0f);
    }

    void type (const juce::String& text)
    {
        // Each character goes in as its own KeyPress whose key code is the character itself, sent
        // to the text box's keyPressed rather than through the focus system.
        for (auto c : text)
            panel.textBox.keyPressed (juce::KeyPress (static_cast<int> (c), {}, c));
        deliverPendingMessages();
    }

    void press (int keyCode)
    {
        panel.textBox.keyPressed (juce::KeyPress (keyCode));
        deliverPendingMessages();
    }

    std::vector<juce::String> saved;
};

// The button tracks emptiness only from the first edit: it starts enabled with an empty box,
// backspace over "a" disables it, and "b" enables it again.
TEST_F (SavePanel, SaveFollowsWhetherTheBoxHoldsText)
{
    // Nothing has changed the box yet, so SAVE starts enabled.
    EXPECT_TRUE (panel.confirmButton.isEnabled());

    type ("a");
    EXPECT_TRUE (panel.confirmButton.isEnabled());
    press (juce::KeyPress::backspaceKey);
    EXPECT_FALSE (panel.confirmButton.isEnabled());
    type ("b");
    EXPECT_TRUE (panel.confirmButton.isEnabled());
}

// Leading and trailing spaces reach confirmSave exactly as typed, and one close both hides the
// panel and fires onWindowClose once.
TEST_F (SavePanel, SaveButtonHandsOverTheNameUntrimmedAndCloses)
{
    type ("  Crunch Lead ");
    panel.confirmButton.onClick();

    ASSERT_EQ (saved.size(), 1u);
    EXPECT_EQ (saved[0], "  Crunch Lead ");
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (closedWhileVisible, std::vector<bool> { false });
}

// Return confirms without checking the box, so an untouched empty box saves the empty string;
// after reopening, the second save is appended at index 1.
TEST_F (SavePanel, ReturnKeyConfirmsWhateverTheBoxHolds)
{
    press (juce::KeyPress::returnKey);
    ASSERT_EQ (saved.size(), 1u);
    EXPECT_EQ (saved[0], "");
    EXPECT_EQ (closedWhileVisible, std::vector<bool> { false });

    open (400.0f, 250.0f);
    type ("Clean ");
    press (juce::KeyPress::returnKey);
    ASSERT_EQ (saved.size(), 2u);
    EXPECT_EQ (saved[1], "Clean ");
}

// After a save, reopening must empty the box, disable SAVE and give the box focus; the command-Z
// press then checks that clearing left no undo step.
TEST_F (SavePanel, ReopeningClearsTheNameDisablesSaveAndFocusesTheBox)
{
    type ("Old name");
    panel.textBox.moveCaretToEnd();
    panel.confirmButton.onClick();

    open (400.0f, 250.0f);
    deliverPendingMessages();

    EXPECT_TRUE (panel.textBox.isEmpty());
    EXPECT_FALSE (panel.confirmButton.isEnabled());
    EXPECT_TRUE (panel.textBox.hasKeyboardFocus (true));
    // The cleared box keeps no history to bring the old name back.
    panel.textBox.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
    EXPECT_TRUE (panel.textBox.isEmpty());
}

TEST_F (SavePanel, CancelClosesWithoutSaving)
{
    type ("Unwanted");
    panel.cancelButton.onClick();

    EXPECT_TRUE (saved.empty());
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (closedWhileVisible, std::vector<bool> { false });
}

using RemovePanel = PanelInEditor<RemovePresetPanel>;

// Cancel and confirm both close the panel; only confirm calls confirmRemove, and each close adds
// one false entry to closedWhileVisible.
TEST_F (RemovePanel, RemoveConfirmsAndCancelDoesNot)
{
    int removals = 0;
    panel.confirmRemove = [&] { ++removals; };

    open (400.0f, 320.0f);
    panel.cancelButton.onClick();
    EXPECT_EQ (removals, 0);
    EXPECT_FALSE (panel.isVisible());

    open (400.0f, 320.0f);
    panel.confirmButton.onClick();
    EXPECT_EQ (removals, 1);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (closedWhileVisible, (std::vector<bool> { false, false }));
}

// Where a child's float rectangle lies, measured from the panel's own float origin.
template <typename Child>
juce::Point<float> floatOrigin (const VelderPopupWindow& panel, const Child& child)
{
    // Child positions are whole pixels, so the child's float inset is added back and the panel's
    // own float inset subtracted; a child at x 100 with inset 0.25 inside a panel with inset 0.5
    // gives 99.75.
    return child.getPosition().toFloat() + child.localFloatBounds.getPosition() - panel.localFloatBounds.getPosition();
}

// In a 625 x 1000 editor the panel scale is the editor's short side, 625.
TEST_F (SavePanel, LaysOutTitleBoxAndButtons)
{
    // At scale 625 the button height is 37.5 and the width 150, four heights; the title's centre
    // sits 80 from the top of this 640 x 400 panel.
    open (640.0f, 400.0f);

    const auto& title = panel.titleLabel;
    EXPECT_FLOAT_EQ (floatOrigin (panel, title).y + title.localFloatBounds.getHeight() / 2.0f, 80.0f);
    EXPECT_FLOAT_EQ (title.localFloatBounds.getWidth(), 512.0f);
    EXPECT_FLOAT_EQ (title.getFont().getHeight(), 25.0f);

    const auto& cancel = panel.cancelButton;
    const auto& confirm = panel.confirmButton;
    // Gap = (640 − 300) × 0.33 = 112.2: cancel starts that far from the left edge, and confirm
    // ends that far from the right, at 640 − 112.2 − 150 = 377.8.
    const auto gap = (640.0f - 8.0f * 37.5f) * 0.33f;
    EXPECT_FLOAT_EQ (floatOrigin (panel, cancel).x, gap);
    // A top of 320 − 18.75 with a height of 37.5 puts the buttons' centre at 320.
    EXPECT_FLOAT_EQ (floatOrigin (panel, cancel).y, 320.0f - 18.75f);
    EXPECT_FLOAT_EQ (floatOrigin (panel, confirm).x, 640.0f - gap - 150.0f);
    EXPECT_FLOAT_EQ (confirm.localFloatBounds.getWidth(), 150.0f);
    EXPECT_FLOAT_EQ (confirm.localFloatBounds.getHeight(), 37.5f);

    const auto& box = panel.textBox;
    // The box is centred horizontally: 64 + 512 + 64 = 640, the same width as the title.
    EXPECT_FLOAT_EQ (floatOrigin (panel, box).x, 64.0f);
    EXPECT_FLOAT_EQ (floatOrigin (panel, box).y, 170.0f);
    EXPECT_FLOAT_EQ (box.localFloatBounds.getWidth(), 512.0f);
    EXPECT_FLOAT_EQ (box.localFloatBounds.getHeight(), 60.0f);
    EXPECT_FLOAT_EQ (box.getFont().getHeight(), 33.0f);
}

TEST_F (RemovePanel, PlacesTitleAndButtonsWithoutATextBox)
{
    // With no text box, the title centre moves down to 96 and the buttons centre at 224 in a
    // 320-high panel.
    open (640.0f, 320.0f);

    const auto& title = panel.titleLabel;
    EXPECT_FLOAT_EQ (floatOrigin (panel, title).y + title.localFloatBounds.getHeight() / 2.0f, 96.0f);
    EXPECT_FLOAT_EQ (floatOrigin (panel, panel.cancelButton).y, 224.0f - 18.75f);
    // The button text is upper case, "CANCEL".
    EXPECT_EQ (panel.cancelButton.getName(), "CANCEL");
}
} // namespace
