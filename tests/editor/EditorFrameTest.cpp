/*
 * Checks the plugin editor's frame, which keeps a 1.6 height-to-width ratio. The tests cover the
 * opening size taken from the stored height, the caps from the display and from the host window,
 * and writing the settled size back to processor.uiWidth and uiHeight. They also check the
 * proportional float layout of the pedal and the top bar, the stacking of children and popups, and
 * which buttons each wrapper adds. ScopedUserArea fakes the primary display's usable area for each
 * test, and MouseDriver sends real mouse events through a desktop window.
 */
#include "plugin/TCProcessor.h"
#include "plugin/editor/TCEditor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/MouseDriver.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// Takes ownership of createEditor's result so the editor is destroyed at the end of its scope; the
// dynamic_cast yields null if the editor is not a TCEditor.
std::unique_ptr<TCEditor> openEditor (TCProcessor& processor)
{
    return std::unique_ptr<TCEditor> (dynamic_cast<TCEditor*> (processor.createEditor()));
}

juce::Point<int> sizeOf (const juce::Component& c) { return { c.getWidth(), c.getHeight() }; }

TEST (EditorFrame, NewInstanceOnA1055HighDisplayAndEveryReopenAfter)
{
    ScopedUserArea area ({ 0, 0, 1920, 1055 });
    TCProcessor processor;

    // 0.9 x 1055 caps the first height at 949, 593 wide; the frame settles at 1.6 x 593.
    const std::vector<juce::Point<int>> expected { { 593, 948 }, { 592, 947 }, { 591, 945 }, { 590, 944 }, { 590, 944 } };
    // Each reopen starts from the stored height, and truncating the width and then the height can
    // lose a pixel. For example, 948 / 1.6 = 592.5 gives 592, and 1.6 × 592 = 947.2 gives 947.
    // This repeats until 944, where 944 / 1.6 = 590 is whole, so the size stops changing.
    for (const auto& size : expected)
    {
        // Each pass builds a fresh editor from the same processor; the previous one is destroyed
        // when the loop body ends.
        auto editor = openEditor (processor);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (sizeOf (*editor), size);
        // The settled size, not the requested one, is what the processor must hold for the next
        // open.
        EXPECT_EQ (processor.uiWidth, size.x);
        EXPECT_EQ (processor.uiHeight, size.y);
    }
}

// 90 % of 1200 is 1080, so 1000 fits, and 1000 / 1.6 = 625 is whole, so reopening never drifts.
TEST (EditorFrame, OpensAt625By1000WhereverTheDisplayAllows)
{
    ScopedUserArea area ({ 0, 0, 1920, 1200 });
    TCProcessor processor;
    for (int reopen = 0; reopen < 3; ++reopen)
        EXPECT_EQ (sizeOf (*openEditor (processor)), juce::Point<int> (625, 1000));
}

// Negative, zero, non-numeric and too-small heights all open at the smallest size, 432 high and
// 432 / 1.6 = 270 wide.
TEST (EditorFrame, ARestoredHeightOutsideTheLimitsOpensAtTheNearestLimit)
{
    ScopedUserArea area ({ 0, 0, 1920, 1200 });
    const std::pair<const char*, juce::Point<int>> cases[] = {
        { "-5", { 270, 432 } },
        { "0", { 270, 432 } },
        { "1", { 270, 432 } },
        { "nan", { 270, 432 } },
        { "-2147483648", { 270, 432 } },
        { "431", { 270, 432 } },
        { "1000", { 625, 1000 } },
    };
    for (const auto& [stored, size] : cases)
    {
        TCProcessor processor;
        // Builds a state holding only the uiHeight attribute, so nothing else in the state affects
        // the result.
        const auto document = juce::String (R"(<PARAMETERS uiHeight=")") + stored + R"("/>)";
        juce::MemoryBlock chunk;
        // Wraps the XML in JUCE's binary state format, the form setStateInformation receives from
        // a host.
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (document), chunk);
        processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));

        EXPECT_EQ (sizeOf (*openEditor (processor)), size) << stored;
    }
}

// One host-resize case: the display, the size a host asks for, an optional Live window around the
// editor, and the size the editor must settle at.
struct HostResize
{
    // Printed with each failed expectation to name the case.
    const char* what;
    juce::Rectangle<int> userArea;
    // Passed straight to setSize, as a host dragging the window corner would.
    juce::Point<int> requested;
    std::optional<int> liveWindowHeight; // the editor sits in Live's window this high
    // Expected editor size and stored size after the editor adjusts the request.
    juce::Point<int> settled;
};

class EditorHostResize : public ::testing::TestWithParam<HostResize>
{};

TEST_P (EditorHostResize, KeepsTheRatioAndStoresTheSettledSize)
{
    const auto& r = GetParam();
    ScopedUserArea area (r.userArea);
    TCProcessor processor;
    auto editor = openEditor (processor);

    // The editor gets a parent only for Live cases; their expected sizes show the height capped to
    // this parent's height.
    juce::Component hostWindow;
    if (r.liveWindowHeight.has_value())
    {
        editor->isAbletonLiveHost = true;
        hostWindow.setSize (1000, *r.liveWindowHeight);
        hostWindow.addAndMakeVisible (*editor);
    }

    editor->setSize (r.requested.x, r.requested.y);
    EXPECT_EQ (sizeOf (*editor), r.settled) << r.what;
    EXPECT_EQ (processor.uiWidth, r.settled.x) << r.what;
    EXPECT_EQ (processor.uiHeight, r.settled.y) << r.what;
    // Detaches the editor while both still exist, since hostWindow is declared after the editor
    // and so is destroyed first.
    hostWindow.removeChildComponent (editor.get());
}

// 95 % of this height is 1140, above every uncapped case's height.
const juce::Rectangle<int> bigScreen { 0, 0, 1920, 1200 };

// The width decides and the height becomes 1.6 times it: a request of 1200 × 500 becomes 1200 ×
// 1920 because an empty user area disables the caps. When a height cap applies, the width is
// derived from it first. For example, Live's 600-high window gives 600 / 1.6 = 375 wide. With both
// caps present, the lower display cap of 831 wins over the 1100-high window.
INSTANTIATE_TEST_SUITE_P (Cases, EditorHostResize, ::testing::Values (HostResize { "height follows the width", bigScreen, { 500, 500 }, {}, { 500, 800 } }, HostResize { "smallest size", bigScreen, { 270, 432 }, {}, { 270, 432 } }, HostResize { "corner dragged taller", bigScreen, { 625, 1040 }, {}, { 625, 1000 } },
                                                                      // 95 % of 1200 allows 1140: width 712.5, then trunc (1.6 x 712) = 1139.
                                                                      HostResize { "capped to 95 % of the usable height", bigScreen, { 1300, 2080 }, {}, { 712, 1139 } },
                                                                      // 900 > 0.95 x 875: first 519 x 831, then re-derived from the whole-pixel width: 830.
                                                                      HostResize { "capped on a short display", { 0, 0, 1440, 875 }, { 562, 900 }, {}, { 519, 830 } }, HostResize { "capped to 95 % of the usable width", { 0, 0, 800, 4000 }, { 1000, 1600 }, {}, { 760, 1216 } }, HostResize { "Live's window lower than the editor", bigScreen, { 500, 800 }, 600, { 375, 600 } }, HostResize { "Live's window higher than the editor", bigScreen, { 500, 800 }, 900, { 500, 800 } }, HostResize { "the display cap wins over Live's window", { 0, 0, 1440, 875 }, { 500, 1200 }, 1100, { 519, 830 } }, HostResize { "no display known: no cap", {}, { 1200, 500 }, {}, { 1200, 1920 } }));

// A zero size must not overwrite the last real size, or the next open would start at the smallest
// size.
TEST (EditorFrame, ZeroSizeLeavesTheStoredSizeAlone)
{
    ScopedUserArea area ({ 0, 0, 1920, 1200 });
    TCProcessor processor;
    auto editor = openEditor (processor);
    editor->setSize (500, 800);

    // A host laying out a hidden window at zero size.
    editor->setSize (0, 0);
    // The stored size is still the one from the 500 × 800 request.
    EXPECT_EQ (processor.uiWidth, 500);
    EXPECT_EQ (processor.uiHeight, 800);
}

TEST (EditorFrame, LiveAndCubaseFollowALowerHostWindow)
{
    ScopedUserArea area ({ 0, 0, 1920, 1200 });
    TCProcessor processor;

    // Pass 0 is an unrecognised host, pass 1 is Live and pass 2 is Cubase; only the last two
    // follow the 600-high parent.
    for (int host = 0; host < 3; ++host)
    {
        auto editor = openEditor (processor);
        editor->isAbletonLiveHost = host == 1;
        editor->isCubaseHost = host == 2;

        juce::Component hostWindow;
        hostWindow.setSize (900, 600);
        hostWindow.addAndMakeVisible (*editor);
        // Each editor opens at the last one's size; ask for a new one so the frame lays out.
        editor->setSize (520 + 10 * host, 832 + 16 * host);

        // The unrecognised host keeps 520 × 832 (1.6 × 520). Live and Cubase ignore their larger
        // requests and take 600 / 1.6 = 375 wide.
        EXPECT_EQ (sizeOf (*editor), host == 0 ? juce::Point<int> (520, 832) : juce::Point<int> (375, 600)) << host;
        hostWindow.removeChildComponent (editor.get());
    }
}

TEST (EditorFrame, StoredHeightSurvivesReopeningAndTheStateChunk)
{
    ScopedUserArea area ({ 0, 0, 1920, 1200 });
    juce::MemoryBlock chunk;
    {
        TCProcessor processor;
        // This editor is destroyed at the end of the statement; the 500 × 800 it settled at stays
        // in the processor.
        openEditor (processor)->setSize (500, 500);
        EXPECT_EQ (sizeOf (*openEditor (processor)), juce::Point<int> (500, 800));
        // The chunk is taken after the resize, so it must carry the stored height.
        processor.getStateInformation (chunk);
    }

    TCProcessor restored;
    // A new processor given only the chunk must open at the same size.
    restored.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    EXPECT_EQ (sizeOf (*openEditor (restored)), juce::Point<int> (500, 800));
}

// Checks float positions against fractions of the 625 × 1000 frame; the pedal section is 0.85 of
// the width (531.25).
TEST (EditorFrame, ProportionalLayoutAt625By1000)
{
    ScopedUserArea area ({ 0, 0, 1920, 1200 });
    TCProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_EQ (sizeOf (*editor), juce::Point<int> (625, 1000));

    const auto& section = editor->mainSection;
    const auto sectionWidth = section.floatBounds.getWidth();
    const auto sectionHeight = section.floatBounds.getHeight();
    EXPECT_FLOAT_EQ (sectionWidth, 531.25f);
    EXPECT_NEAR (sectionHeight, 984.94f, 0.005f);
    EXPECT_FLOAT_EQ (static_cast<float> (section.getX()) + section.floatCentre.x, 312.5f);
    EXPECT_FLOAT_EQ (static_cast<float> (section.getY()) + section.floatCentre.y, 540.0f);

    // Where a child's float rectangle lies inside the section's, in the section's units.
    const auto relativeCentre = [&] (const auto& child) {
        // The child's position is in section coordinates. Subtracting the float rectangle's offset
        // within the section's whole-pixel bounds measures the centre from the section's float
        // origin. The division then turns that into a fraction of the section's float size.
        const auto centre = child.getPosition().toFloat() + child.floatCentre - section.floatBounds.getPosition();
        return juce::Point<float> (centre.x / sectionWidth, centre.y / sectionHeight);
    };

    // Each entry sets exactly one of the three pointers, so check receives the child at its
    // concrete type.
    struct Child
    {
        const char* name;
        const FloatPrecisionComponent* plain;
        const FloatPrecisionRotarySlider* knob;
        const FloatPrecisionToggleButton* button;
        float centreX, centreY, width, height;
    };
    // 0.154 × 984.9375 ≈ 151.68, the knob width checked after the loop.
    const float knob = 0.154f * sectionHeight;
    const Child children[] = {
        { "led", &section.onLed, nullptr, nullptr, 0.739f, 0.715f, 1.073f * 0.084f * sectionHeight, 0.084f * sectionHeight },
        { "switch", nullptr, nullptr, &section.onButton, 0.5f, 0.73f, 0.754f * 0.182f * sectionHeight, 0.182f * sectionHeight },
        { "treble", nullptr, &section.trebleKnob, nullptr, 0.285f, 0.137f, knob, knob },
        { "bass", nullptr, &section.bassKnob, nullptr, 0.285f, 0.333f, knob, knob },
        { "volume", nullptr, &section.volumeKnob, nullptr, 0.285f, 0.528f, knob, knob },
    };

    for (const auto& c : children)
    {
        const auto check = [&] (const auto& child) {
            const auto centre = relativeCentre (child);
            EXPECT_NEAR (centre.x, c.centreX, 1.0e-5f) << c.name;
            EXPECT_NEAR (centre.y, c.centreY, 1.0e-5f) << c.name;
            EXPECT_NEAR (child.floatBounds.getWidth(), c.width, 1.0e-3f) << c.name;
            EXPECT_NEAR (child.floatBounds.getHeight(), c.height, 1.0e-3f) << c.name;
            // The float rectangle must lie inside the whole-pixel bounds, or its edges would be
            // clipped.
            EXPECT_TRUE (child.getLocalBounds().toFloat().contains (child.floatBounds)) << c.name;
        };
        if (c.plain != nullptr)
            check (*c.plain);
        if (c.knob != nullptr)
            check (*c.knob);
        if (c.button != nullptr)
            check (*c.button);
    }
    EXPECT_NEAR (section.trebleKnob.floatBounds.getWidth(), 151.68f, 0.005f);

    // Top bar: ABOUT is 0.0304 H high, 0.076 H wide, 0.02 H from the left, 0.0008 H from the top.
    const auto& about = editor->aboutButton;
    // 0.02 and 0.0008 of the 1000-pixel height give 20 and 0.8.
    EXPECT_NEAR (static_cast<float> (about.getX()) + about.floatBounds.getX(), 20.0f, 1.0e-3f);
    EXPECT_NEAR (static_cast<float> (about.getY()) + about.floatBounds.getY(), 0.8f, 1.0e-3f);
    EXPECT_NEAR (about.floatBounds.getWidth(), 76.0f, 1.0e-3f);
    EXPECT_NEAR (about.floatBounds.getHeight(), 30.4f, 1.0e-3f);
}

// The test runs with no wrapper set, which gives the plugin editor: no SETTINGS button, and the
// settings window is not a child.
TEST (EditorFrame, PluginEditorHasNoSettingsButtonAndPopupsStartHidden)
{
    TCProcessor processor;
    auto editor = openEditor (processor);

    EXPECT_FALSE (editor->isStandalone);
    EXPECT_EQ (editor->aboutButton.getParentComponent(), editor.get());
    EXPECT_TRUE (editor->aboutButton.isVisible());
    EXPECT_EQ (editor->settingsButton.getParentComponent(), nullptr);
    EXPECT_EQ (editor->settingsWindow.getParentComponent(), nullptr);

    // The pedal lies beneath the top bar, the veil and the popups, which start hidden.
    const std::vector<juce::Component*> order { &editor->mainSection, &editor->aboutButton, &editor->veil,
                                                &editor->aboutWindow, &editor->savePresetPanel, &editor->removePresetPanel };
    for (size_t i = 0; i < order.size(); ++i)
    {
        EXPECT_EQ (order[i]->getParentComponent(), editor.get());
        if (i > 0)
        {
            // JUCE paints children in index order, so a later child is drawn above the one before
            // it.
            EXPECT_LT (editor->getIndexOfChildComponent (order[i - 1]), editor->getIndexOfChildComponent (order[i]));
        }
        if (i > 1)
        {
            // Entries from the veil onward are overlays and must start hidden; the section and
            // ABOUT are visible.
            EXPECT_FALSE (order[i]->isVisible());
        }
    }
}

// What each wrapper adds to the frame: the SETTINGS button and its window only in the
// stand-alone application, the trademark notice only under VST3.
TEST (EditorFrame, WrapperDecidesTheSettingsButtonAndTheTrademarkNotice)
{
    using P = juce::AudioProcessor;
    for (const auto wrapper : { P::wrapperType_Standalone, P::wrapperType_VST3, P::wrapperType_LV2 })
    {
        // The wrapper type is taken by the next constructed processor only. Resetting it right
        // after the construction keeps later processors in other tests unaffected.
        P::setTypeOfNextNewPlugin (wrapper);
        TCProcessor processor;
        P::setTypeOfNextNewPlugin (P::wrapperType_Undefined);
        auto editor = openEditor (processor);

        const auto standalone = wrapper == P::wrapperType_Standalone;
        const auto vst3 = wrapper == P::wrapperType_VST3;
        EXPECT_EQ (editor->isStandalone, standalone) << wrapper;
        EXPECT_EQ (editor->settingsButton.getParentComponent() == editor.get(), standalone) << wrapper;
        EXPECT_EQ (editor->settingsButton.isVisible(), standalone) << wrapper;
        EXPECT_EQ (editor->settingsWindow.getParentComponent() == editor.get(), standalone) << wrapper;
        EXPECT_FALSE (editor->settingsWindow.isVisible());
        // Only the stand-alone frame lays the button out; otherwise it keeps a zero width.
        EXPECT_EQ (editor->settingsButton.getWidth() > 0, standalone) << wrapper;

        EXPECT_EQ (editor->isVst3Wrapper, vst3) << wrapper;
        EXPECT_EQ (editor->aboutWindow.showTrademarkNotice, vst3) << wrapper;
        EXPECT_EQ (editor->aboutWindow.trademarkLabel.getParentComponent() == &editor->aboutWindow, vst3) << wrapper;
    }
}

// Records, when the hook runs, whether ABOUT is still open. Expecting exactly { false } shows that
// a veil click closes the popup first and then calls the hook once.
TEST (EditorFrame, AboutOpensOverTheVeilAndAVeilClickClosesBothBeforeTheHook)
{
    struct HookedEditor : TCEditor
    {
        using TCEditor::TCEditor;
        void onVeilClickedAdditional() override { aboutOpenAtHook.push_back (aboutWindow.isVisible()); }
        std::vector<bool> aboutOpenAtHook;
    };

    ScopedUserArea area ({ 0, 0, 1920, 1200 });
    TCProcessor processor;
    // Built directly rather than through createEditor so the overriding hook is used.
    HookedEditor editor (processor, processor.valueTreeState);
    MouseDriver mouse (editor);

    mouse.click (mouse.centreOf (editor.aboutButton));
    EXPECT_TRUE (editor.aboutWindow.isVisible());
    EXPECT_TRUE (editor.veil.isVisible());
    EXPECT_EQ (editor.veil.getBounds(), editor.getLocalBounds());
    EXPECT_EQ (editor.aboutWindow.getBounds().getCentre(), editor.getLocalBounds().getCentre());

    // Resizing with the popup open re-centres it.
    editor.setSize (400, 640);
    EXPECT_EQ (editor.veil.getBounds(), editor.getLocalBounds());
    EXPECT_NEAR (editor.aboutWindow.getBounds().getCentreX(), 200, 1);

    // A press on the veil beside the popup.
    mouse.click ({ 10.0f, 600.0f });
    EXPECT_FALSE (editor.aboutWindow.isVisible());
    EXPECT_FALSE (editor.veil.isVisible());
    EXPECT_EQ (editor.aboutOpenAtHook, std::vector<bool> { false });
}

TEST (EditorFrame, SettingsButtonSitsBesideAboutWhenStandalone)
{
    ScopedUserArea area ({ 0, 0, 1920, 1200 });
    TCProcessor processor;
    auto editor = openEditor (processor);
    // Switching to stand-alone after construction needs the explicit re-placement below for the
    // button to be laid out.
    editor->isStandalone = true;
    editor->placeLegacyUpdateButtons();

    // b = 0.95 x 0.032 x 1000 = 30.4; left edge 20 + 2.5 b + 0.55 b, width 3 b.
    const auto& settings = editor->settingsButton;
    // 3.05 × 30.4 = 92.72, plus the 20-pixel left margin, gives 112.72.
    EXPECT_NEAR (static_cast<float> (settings.getX()) + settings.floatBounds.getX(), 112.72f, 1.0e-3f);
    EXPECT_NEAR (settings.floatBounds.getWidth(), 91.2f, 1.0e-3f);
    EXPECT_NEAR (settings.floatBounds.getHeight(), 30.4f, 1.0e-3f);
}
} // namespace
