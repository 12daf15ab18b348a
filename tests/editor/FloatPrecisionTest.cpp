/*
 * Tests the float-precision widgets. A float rectangle sets whole-pixel bounds that enclose it,
 * keeps the fraction as a local offset, and a layout runs on every float change. Labels size a
 * copy of the caller's font. VelderCentredLabel is named after its text and lets clicks pass to
 * the component beneath. Right-button events leave sliders and buttons unchanged and only call
 * onRightClick, driven through MouseDriver.
 */
#include "framework/widgets/FloatPrecisionComponent.h"
#include "framework/widgets/FontCompat.h"
#include "framework/widgets/FloatPrecisionLabel.h"
#include "framework/widgets/FloatPrecisionRotarySlider.h"
#include "framework/widgets/FloatPrecisionTextButton.h"
#include "framework/widgets/FloatPrecisionToggleButton.h"
#include "framework/widgets/VelderCentredLabel.h"
#include "tests/editor/MouseDriver.h"

#include <gtest/gtest.h>

namespace
{
// The input rectangle in parent coordinates, with the expected whole-pixel bounds and the expected
// float rectangle local to those bounds.
struct Placement
{
    float x, y, w, h;
    juce::Rectangle<int> bounds;
    juce::Rectangle<float> floatBounds;
};

// Counts resized calls to show when a new layout happens.
class CountingComponent : public FloatPrecisionComponent
{
public:
    void resized() override { ++layouts; }
    int layouts = 0;
};

class FloatPlacement : public ::testing::TestWithParam<Placement>
{};

// For the first case, the left and top floor to 10 and 20. The right 110.75 and bottom 70.75 ceil
// to 111 and 71, giving 101 × 51 with the local offset 0.25, 0.5.
TEST_P (FloatPlacement, IntegerBoundsEncloseTheFloatRectangle)
{
    const auto& p = GetParam();
    FloatPrecisionComponent component;
    component.setBoundsFloat (p.x, p.y, p.w, p.h);

    EXPECT_EQ (component.getBounds(), p.bounds);
    EXPECT_EQ (component.floatBounds, p.floatBounds);
    EXPECT_EQ (component.localFloatBounds, p.floatBounds);
    EXPECT_FLOAT_EQ (component.floatCentre.x, p.floatBounds.getCentreX());
    EXPECT_FLOAT_EQ (component.floatCentre.y, p.floatBounds.getCentreY());
}

// For the negative case, -2.75 floors to -3 and the right edge 2.75 ceils to 3, which gives a
// width of 6. The top -0.5 floors to -1 and the bottom 0.5 ceils to 1, which gives a height of 2.
INSTANTIATE_TEST_SUITE_P (Cases, FloatPlacement, ::testing::Values (Placement { 10.25f, 20.5f, 100.5f, 50.25f, { 10, 20, 101, 51 }, { 0.25f, 0.5f, 100.5f, 50.25f } }, Placement { 3.0f, 4.0f, 30.0f, 40.0f, { 3, 4, 30, 40 }, { 0.0f, 0.0f, 30.0f, 40.0f } },
                                                                    // Left of and above the parent's origin the offset still counts from the floor.
                                                                    Placement { -2.75f, -0.5f, 5.5f, 1.0f, { -3, -1, 6, 2 }, { 0.25f, 0.5f, 5.5f, 1.0f } },
                                                                    // A rectangle ending just past a whole pixel gets that whole extra pixel.
                                                                    Placement { 0.5f, 0.0f, 10.0f, 9.01f, { 0, 0, 11, 10 }, { 0.5f, 0.0f, 10.0f, 9.01f } }));

TEST (FloatPrecision, CentredPlacementMatchesCornerPlacement)
{
    FloatPrecisionComponent centred, cornered;
    centred.setBoundsFloatCentred (312.5f, 540.0f, 531.25f, 984.9375f);
    // 312.5 − 265.625 = 46.875 and 540 − 492.46875 = 47.53125 as the corner.
    cornered.setBoundsFloat (312.5f - 531.25f / 2.0f, 540.0f - 984.9375f / 2.0f, 531.25f, 984.9375f);

    EXPECT_EQ (centred.getBounds(), cornered.getBounds());
    EXPECT_EQ (centred.floatBounds, cornered.floatBounds);
    EXPECT_FLOAT_EQ (centred.floatCentre.x - centred.floatBounds.getX(), 531.25f / 2.0f);
}

// Both rectangles give the whole pixels 1, 1, 11, 11. The move still changes the float offset, so
// resized must run again.
TEST (FloatPrecision, LaysOutAgainEvenWhenTheWholePixelsStayTheSame)
{
    CountingComponent component;
    component.setBoundsFloat (1.2f, 1.2f, 10.0f, 10.0f);
    const auto before = component.layouts;
    component.setBoundsFloat (1.4f, 1.4f, 10.0f, 10.0f);

    EXPECT_EQ (component.getBounds(), juce::Rectangle<int> (1, 1, 11, 11));
    EXPECT_EQ (component.layouts, before + 1);
    EXPECT_FLOAT_EQ (component.floatBounds.getX(), 0.4f);
}

TEST (FloatPrecision, LabelTakesACopyOfTheFontAtItsOwnHeight)
{
    FloatPrecisionLabel label;
    // A plain label defaults to left justification, unlike the centred one.
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::left));

    const auto callerFont = FontCompat::ofHeight (12.0f);
    // Centred at 50, 20 with size 80 × 17.5, the top 11.25 floors to 11 and the bottom 28.75 ceils
    // to 29, giving 10, 11, 80, 18.
    label.setBoundsFloatCentredWithFont (50.0f, 20.0f, 80.0f, 17.5f, callerFont);

    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 17.5f);
    EXPECT_FLOAT_EQ (callerFont.getHeight(), 12.0f);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (10, 11, 80, 18));
}

TEST (VelderLabel, IsNamedAfterItsTextAndLetsClicksThrough)
{
    juce::TextButton beneath ("beneath");
    VelderCentredLabel label ("About Corvane");
    int clicks = 0;
    beneath.onClick = [&] { ++clicks; };
    beneath.setBounds (0, 0, 200, 100);
    beneath.addAndMakeVisible (label);
    label.setBounds (0, 0, 200, 100);

    // The name is the text in lower case with "_label" appended.
    EXPECT_EQ (label.getName(), "about corvane_label");
    EXPECT_EQ (label.getText(), "About Corvane");
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_FALSE (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick());

    MouseDriver mouse (beneath);
    // The click lands on the label, yet the button beneath counts it, so the label does not take
    // mouse events.
    mouse.click (mouse.centreOf (label));
    EXPECT_EQ (clicks, 1);
}

// Right presses, drags, releases and double-clicks leave every control untouched and only
// run the hook; the left button still works as JUCE's control does.
TEST (RightButton, SliderNeitherMovesNorResets)
{
    FloatPrecisionRotarySlider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange (0.0, 10.0);
    slider.setDoubleClickReturnValue (true, 5.0);
    slider.setPopupMenuEnabled (true);
    slider.setBounds (0, 0, 100, 100);
    slider.setValue (2.0);
    int rightClicks = 0;
    slider.onRightClick = [&] { ++rightClicks; };

    MouseDriver mouse (slider);
    const juce::Point<float> centre { 50.0f, 50.0f };
    // A left drag first leaves the slider's drag state armed.
    mouse.drag (centre, centre.translated (0.0f, -30.0f));
    const auto afterLeftDrag = slider.getValue();
    EXPECT_GT (afterLeftDrag, 2.0);

    // A right drag down would lower the value if it were handled.
    mouse.drag (centre, centre.translated (0.0f, 40.0f), juce::ModifierKeys::rightButtonModifier);
    mouse.press (centre, juce::ModifierKeys::rightButtonModifier);
    mouse.release (centre);
    // Two quick right presses would count as a double-click, which for a left button would reset
    // the value to 5.
    mouse.press (centre, juce::ModifierKeys::rightButtonModifier);
    mouse.release (centre);
    mouse.pause();

    EXPECT_EQ (slider.getValue(), afterLeftDrag);
    // One right press starting the drag and the two separate presses each run the hook once.
    EXPECT_EQ (rightClicks, 3);
    // Returns false because no popup menu was opened, though the menu is enabled.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

// Checks that a right click fires neither onClick nor a toggle and that a left click afterwards
// works as usual.
template <typename Button>
void expectRightClickIgnored (Button& button)
{
    button.setBounds (0, 0, 60, 30);
    int clicks = 0, rightClicks = 0;
    button.onClick = [&] { ++clicks; };
    button.onRightClick = [&] { ++rightClicks; };

    MouseDriver mouse (button);
    mouse.click ({ 30.0f, 15.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (clicks, 0);
    EXPECT_EQ (rightClicks, 1);
    EXPECT_FALSE (button.getToggleState());

    mouse.click ({ 30.0f, 15.0f });
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (rightClicks, 1);
}

TEST (RightButton, ButtonsNeitherClickNorToggle)
{
    FloatPrecisionToggleButton toggle ("toggle");
    expectRightClickIgnored (toggle);
    // The single left click in the helper turned the toggle on.
    EXPECT_TRUE (toggle.getToggleState());

    FloatPrecisionTextButton text ("text");
    expectRightClickIgnored (text);
}
} // namespace
