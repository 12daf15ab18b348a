/*
 * Drives the product editor's popups by mouse and through their hooks, checking that the about
 * window, the two preset panels and the veil open, close, lay out and report to the frame as the
 * editor wires them. RecordingEditor overrides the three frame hooks so that they record what
 * reached them instead of touching files, and notes at each veil hook whether anything was still
 * showing. The EditorPopups fixture builds a processor and editor inside a fixed user area and
 * clicks through MouseDriver, so hit testing decides which component each click reaches. Layout is
 * checked in float editor coordinates, adding each popup's integer position to its float local
 * bounds.
 */
#include "plugin/TCProcessor.h"
#include "plugin/editor/TCEditor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/MouseDriver.h"
#include "tests/popups/PopupTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** The product editor with the frame's hooks recorded. */
struct RecordingEditor : TCEditor
{
    using TCEditor::TCEditor;

    // All four popups the editor owns, including the settings window that no test here opens, so
    // the visibility check and the close counting cover it too.
    std::vector<VelderPopupWindow*> popups()
    {
        return { &aboutWindow, &settingsWindow, &savePresetPanel, &removePresetPanel };
    }

    bool anyPopupOrVeilVisible()
    {
        // Any visible popup answers true at once; otherwise the veil's own visibility decides.
        for (auto* popup : popups())
            if (popup->isVisible())
                return true;
        return veil.isVisible();
    }

    // A recorded false proves every popup and the veil were already hidden when the hook ran; one
    // entry is pushed per hook call.
    void onVeilClickedAdditional() override { hookSawSomethingOpen.push_back (anyPopupOrVeilVisible()); }
    // Records the name exactly as received, so the tests can see whether it was trimmed or
    // changed.
    void savePresetToFile (juce::String name) override { savedNames.push_back (name); }
    void removePresetFile() override { ++removals; }

    std::vector<bool> hookSawSomethingOpen;
    std::vector<juce::String> savedNames;
    int removals = 0;
};

/** Opens a popup the way the editor's openers do. */
void open (VelderPopupWindow& popup)
{
    // Shown and raised before the open hooks run, so they act on a visible, frontmost popup; after
    // onWindowOpen the veil is showing, as the confirm test checks.
    popup.setVisible (true);
    popup.toFront (true);
    popup.onWindowOpen();
    popup.onWindowOpenAdditional();
}

struct EditorPopups : ::testing::Test
{
    // Declared first, so the 1920 x 1055 user area exists before the processor and editor are
    // built and outlives them, by C++ member order.
    ScopedUserArea display { { 0, 0, 1920, 1055 } };
    TCProcessor processor;
    RecordingEditor editor { processor, processor.valueTreeState };
    MouseDriver mouse { editor };

    float width() const { return static_cast<float> (editor.getWidth()); }
    float height() const { return static_cast<float> (editor.getHeight()); }

    /** The float rectangle of a popup in editor coordinates. */
    static juce::Rectangle<float> placed (const FloatPrecisionComponent& popup)
    {
        // localFloatBounds holds the float rectangle relative to the component's integer position;
        // adding that position gives the popup in editor coordinates.
        return popup.localFloatBounds + popup.getPosition().toFloat();
    }

    void expectCentred (const VelderPopupWindow& popup, float w, float h) const
    {
        const auto r = placed (popup);
        // A tolerance of 1e-3 absorbs float rounding of the fractional sizes; the popup's name
        // tags any failure.
        EXPECT_NEAR (r.getWidth(), w, 1.0e-3f) << popup.getName();
        EXPECT_NEAR (r.getHeight(), h, 1.0e-3f) << popup.getName();
        EXPECT_NEAR (r.getCentreX(), width() / 2.0f, 1.0e-3f) << popup.getName();
        EXPECT_NEAR (r.getCentreY(), height() / 2.0f, 1.0e-3f) << popup.getName();
    }

    /** A point on the veil clear of every centred popup. */
    juce::Point<float> besideThePopups() const { return { 3.0f, height() - 3.0f }; }
};

TEST_F (EditorPopups, AboutButtonOpensTheAboutWindowOverTheVeil)
{
    // MouseDriver clicks at the button's centre, so the click goes through the editor's real hit
    // testing.
    mouse.click (mouse.centreOf (editor.aboutButton));

    EXPECT_TRUE (editor.aboutWindow.isVisible());
    EXPECT_TRUE (editor.veil.isVisible());
    // A higher child index is drawn on top and gets clicks first, so the window sits above the
    // veil.
    EXPECT_GT (editor.getIndexOfChildComponent (&editor.aboutWindow), editor.getIndexOfChildComponent (&editor.veil));
    EXPECT_EQ (placed (editor.veil), juce::Rectangle<float> (width(), height()));
    // In the default portrait layout the about window is 1.2 × 0.35 h wide and 0.35 h tall,
    // centred on the editor.
    expectCentred (editor.aboutWindow, 1.2f * 0.35f * height(), 0.35f * height());

    // A click on the window itself, its labels included, keeps it open.
    mouse.click (mouse.centreOf (editor.aboutWindow.productLabel));
    mouse.click (mouse.centreOf (editor.aboutWindow));
    EXPECT_TRUE (editor.aboutWindow.isVisible());

    // The veil lies over the top bar: a second click on ABOUT reaches the veil and closes.
    mouse.click (mouse.centreOf (editor.aboutButton));
    EXPECT_FALSE (editor.aboutWindow.isVisible());
    EXPECT_FALSE (editor.veil.isVisible());
    // The second click ran the veil hook exactly once, with everything already closed, and ABOUT
    // did not reopen the window.
    EXPECT_EQ (editor.hookSawSomethingOpen, std::vector<bool> { false });
}

TEST_F (EditorPopups, QuitButtonClosesTheAboutWindowAndTheVeil)
{
    mouse.click (mouse.centreOf (editor.aboutButton));
    mouse.click (mouse.centreOf (editor.aboutWindow.quitButton));

    EXPECT_FALSE (editor.aboutWindow.isVisible());
    EXPECT_FALSE (editor.veil.isVisible());
    // The quit button closes without going through the veil, so the veil hook is never called.
    EXPECT_TRUE (editor.hookSawSomethingOpen.empty());
}

TEST_F (EditorPopups, VeilClickClosesEveryOpenPopupBeforeTheHook)
{
    open (editor.aboutWindow);
    open (editor.savePresetPanel);
    open (editor.removePresetPanel);
    int closes = 0;
    for (auto* popup : editor.popups())
    {
        // Each popup's own onWindowClose is kept and called after counting, so the frame's closing
        // work, such as hiding the veil, still happens.
        auto frameClose = popup->onWindowClose;
        popup->onWindowClose = [&closes, frameClose] { ++closes; frameClose(); };
    }

    mouse.click (besideThePopups());

    EXPECT_FALSE (editor.anyPopupOrVeilVisible());
    // Three of the four popups were open; the closed settings window is not closed again, so only
    // open popups get onWindowClose.
    EXPECT_EQ (closes, 3);
    EXPECT_EQ (editor.hookSawSomethingOpen, std::vector<bool> { false });
    // Closing by the veil confirms nothing.
    EXPECT_TRUE (editor.savedNames.empty());
    EXPECT_EQ (editor.removals, 0);
}

TEST_F (EditorPopups, VeilClickWithNothingOpenStillCallsTheHook)
{
    // Calls the veil's callback directly, because with nothing open the veil is hidden and a mouse
    // click would not reach it.
    editor.veil.callbackOnMouseDown();

    EXPECT_FALSE (editor.anyPopupOrVeilVisible());
    EXPECT_EQ (editor.hookSawSomethingOpen, std::vector<bool> { false });
}

TEST_F (EditorPopups, PopupSizesFollowTheEditorInEitherLayout)
{
    open (editor.aboutWindow);
    open (editor.savePresetPanel);
    open (editor.removePresetPanel);
    const auto h = height();

    // Portrait sizes follow the editor height only: about 0.42 h x 0.35 h, save 0.64 h x 0.40 h,
    // remove 0.64 h x 0.32 h.
    expectCentred (editor.aboutWindow, 0.42f * h, 0.35f * h);
    expectCentred (editor.savePresetPanel, 0.64f * h, 0.40f * h);
    expectCentred (editor.removePresetPanel, 0.64f * h, 0.32f * h);

    editor.isPortraitLayout = false;
    // The layout flag is switched by hand, so the popups are placed again explicitly to take the
    // landscape sizes.
    editor.placeLegacyPopups();
    // Landscape widens the about window to 0.72 h x 0.45 h while the save panel keeps its portrait
    // size.
    expectCentred (editor.aboutWindow, 0.72f * h, 0.45f * h);
    expectCentred (editor.savePresetPanel, 0.64f * h, 0.40f * h);

    editor.aboutWindow.showTrademarkNotice = true;
    editor.placeLegacyPopups();
    // The notice adds 0.075 h to the landscape about window's height; the width stays the same.
    expectCentred (editor.aboutWindow, 0.72f * h, 0.45f * h + 0.075f * h);
}

TEST_F (EditorPopups, ResizingRecentresTheOpenPopupAndLeavesHiddenOnesAlone)
{
    mouse.click (mouse.centreOf (editor.aboutButton));
    // Taken while the panel is hidden, so the resize can be shown to leave it where it was.
    const auto hiddenPanelBounds = editor.savePresetPanel.getBounds();

    editor.setSize (300, 480);
    ASSERT_EQ (editor.getHeight(), 480);

    // At 300 x 480 the open window becomes 201.6 x 168, centred at (150, 240).
    expectCentred (editor.aboutWindow, 0.42f * 480.0f, 0.35f * 480.0f);
    EXPECT_EQ (placed (editor.veil), juce::Rectangle<float> (300.0f, 480.0f));
    EXPECT_EQ (editor.savePresetPanel.getBounds(), hiddenPanelBounds);
    // The quit button keeps its size relative to the editor.
    EXPECT_FLOAT_EQ (editor.aboutWindow.quitButton.localFloatBounds.getWidth(), 0.05f * 300.0f);
}

TEST_F (EditorPopups, AboutWindowShowsProductVersionAndMaker)
{
    // The compiler's date text ends in the four-digit year, which the maker line takes.
    const juce::String buildDate (__DATE__);
    EXPECT_EQ (editor.aboutWindow.productLabel.getText(), "Corvane");
    EXPECT_EQ (editor.aboutWindow.versionLabel.getText(), "v 1.0.0");
    EXPECT_EQ (editor.aboutWindow.makerLabel.getText(), "Velder DSP " + buildDate.getLastCharacters (4));
    // The logo images are loaded when the editor is built; these pixel sizes show real images
    // rather than empty ones.
    EXPECT_EQ (editor.aboutWindow.pluginLogo.getBounds(), juce::Rectangle<int> (512, 512));
    EXPECT_EQ (editor.aboutWindow.makerLogo.getBounds(), juce::Rectangle<int> (700, 104));
    EXPECT_FALSE (editor.aboutWindow.showTrademarkNotice);
    // Outside the VST3 wrapper the notice is off and its label is not even a child of the window.
    EXPECT_EQ (editor.aboutWindow.trademarkLabel.getParentComponent(), nullptr);
}

TEST (EditorPopupsUnderVst3, AboutWindowCarriesTheTrademarkNoticeAndGrows)
{
    // The wrapper type is taken up when a processor is constructed, so it is set just around this
    // one and reset at once, leaving later processors in the same test binary undefined.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    TCProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    TCEditor editor (processor, processor.valueTreeState);

    // Calling onClick directly opens the window without a mouse driver or fixture.
    editor.aboutButton.onClick();

    auto& about = editor.aboutWindow;
    EXPECT_TRUE (about.showTrademarkNotice);
    EXPECT_TRUE (about.trademarkLabel.isVisible());
    EXPECT_EQ (about.trademarkLabel.getParentComponent(), &about);
    const auto h = static_cast<float> (editor.getHeight());
    // The extra height 0.1314 w is 0.146 × 0.9 w: the notice's share of the scale, which here
    // follows the editor's width.
    EXPECT_NEAR (about.localFloatBounds.getHeight(), 0.35f * h + 0.1314f * static_cast<float> (editor.getWidth()), 1.0e-3f);

    // Both texts fit: the notice ends above the maker line.
    const auto bottomOf = [] (const FloatPrecisionLabel& l) { return static_cast<float> (l.getY()) + l.localFloatBounds.getBottom(); };
    const auto topOf = [] (const FloatPrecisionLabel& l) { return static_cast<float> (l.getY()) + l.localFloatBounds.getY(); };
    EXPECT_LE (bottomOf (about.versionLabel), topOf (about.trademarkLabel));
    EXPECT_LE (bottomOf (about.trademarkLabel), topOf (about.makerLabel));
}

TEST_F (EditorPopups, PresetPanelsAreBuiltReadyToOpen)
{
    auto& save = editor.savePresetPanel;
    auto& remove = editor.removePresetPanel;
    const auto& colours = *editor.colours;

    EXPECT_EQ (save.titleLabel.getText(), "Save Preset");
    EXPECT_EQ (save.confirmButton.getName(), "SAVE");
    EXPECT_TRUE (save.confirmButton.useCustomColour);
    EXPECT_EQ (save.confirmButton.customColour, juce::Colour (0xff60ad5e));
    EXPECT_EQ (save.textBox.getTextToShowWhenEmpty(), "Preset Name");
    EXPECT_EQ (save.textBox.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (save.textBox.getLeftIndent(), 0);
    EXPECT_EQ (save.textBox.getTopIndent(), 0);
    // Text box colours come from the editor's shared colour set rather than fixed values.
    EXPECT_EQ (save.textBox.findColour (juce::TextEditor::backgroundColourId), colours.textBox1);
    EXPECT_EQ (save.textBox.findColour (juce::TextEditor::highlightColourId), colours.textBox2);
    EXPECT_EQ (save.textBox.findColour (juce::TextEditor::textColourId), colours.text1);
    EXPECT_EQ (save.textBox.findColour (juce::TextEditor::highlightedTextColourId), colours.text1);

    EXPECT_EQ (remove.titleLabel.getText(), "Remove Preset?");
    EXPECT_EQ (remove.confirmButton.getName(), "REMOVE");
    EXPECT_TRUE (remove.confirmButton.useCustomColour);
    EXPECT_EQ (remove.confirmButton.customColour, juce::Colour (0xffd32f2f));
}

TEST_F (EditorPopups, SavePanelTakesAtMost35CharactersTypedOrPasted)
{
    auto& box = editor.savePresetPanel.textBox;
    open (editor.savePresetPanel);

    // 36 characters are typed key by key; only the first 35 are kept, so the final 9 is dropped.
    for (auto c : juce::String ("abcdefghijklmnopqrstuvwxyz0123456789"))
        box.keyPressed (juce::KeyPress (static_cast<int> (c), {}, c));
    EXPECT_EQ (box.getText(), "abcdefghijklmnopqrstuvwxyz012345678");

    // A selection that the paste replaces counts as room.
    box.setHighlightedRegion ({ 0, 5 });
    juce::SystemClipboard::copyTextToClipboard ("ABCDEFGHIJ");
    box.paste();
    // The 5 selected characters free 5 places (35 − 5 + 5 = 35), so only "ABCDE" of the 10 pasted
    // go in, replacing "abcde".
    EXPECT_EQ (box.getText(), "ABCDEfghijklmnopqrstuvwxyz012345678");

    box.clear();
    box.paste();
    // After clearing, the whole 10-character paste fits.
    EXPECT_EQ (box.getText(), "ABCDEFGHIJ");
}

TEST_F (EditorPopups, ConfirmingThePanelsReachesTheFrameHooksAndHidesTheVeil)
{
    open (editor.savePresetPanel);
    EXPECT_TRUE (editor.veil.isVisible());
    // Leading and trailing spaces are part of the test: the name must reach the hook untrimmed.
    editor.savePresetPanel.textBox.insertTextAtCaret (" Warm  ");
    // Lets messages queued by the text insertion be delivered before the click, as they would be
    // between real key presses and a click.
    deliverPendingMessages();
    mouse.click (mouse.centreOf (editor.savePresetPanel.confirmButton));

    EXPECT_EQ (editor.savedNames, std::vector<juce::String> { " Warm  " });
    EXPECT_FALSE (editor.savePresetPanel.isVisible());
    EXPECT_FALSE (editor.veil.isVisible());

    open (editor.removePresetPanel);
    mouse.click (mouse.centreOf (editor.removePresetPanel.confirmButton));
    // Confirming the remove panel calls the remove hook once and closes the panel and veil as
    // well.
    EXPECT_EQ (editor.removals, 1);
    EXPECT_FALSE (editor.anyPopupOrVeilVisible());
}
} // namespace
