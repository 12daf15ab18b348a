/*
 * Tests the popup building blocks on their own: the popup window's quit button size and close
 * order, its background, the veil's press handling and painting, and the fill and text colours of
 * the button styles. Each test builds components without an editor, sometimes under a plain
 * parent, places them with setBoundsFloat and reads back sizes or painted pixels. Parameterised
 * suites hold one case per size rule or button state, each naming the colour expected at one point
 * of the fill. Painted colours are compared with a small per-channel tolerance, since images store
 * premultiplied values that round on the way back.
 */
#include "framework/popups/QuitButton.h"
#include "framework/widgets/FontCompat.h"
#include "framework/popups/VelderBackgroundVeil.h"
#include "framework/popups/VelderBaseButton.h"
#include "framework/popups/VelderMinimalButton.h"
#include "framework/popups/VelderPopupWindow.h"
#include "tests/popups/PopupTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct QuitSizeCase
{
    const char* name;
    int parentWidth, parentHeight; // 0 = the popup has no parent
    float expectedSize;
};

class QuitButtonSize : public ::testing::TestWithParam<QuitSizeCase>
{};

// The cross follows the editor's short side rule, or the popup itself when it stands alone.
TEST_P (QuitButtonSize, FollowsParentOrOwnHeight)
{
    const auto& c = GetParam();
    juce::Component parent;
    VelderPopupWindow popup;

    // Only cases with a parent attach the popup; noParent leaves it alone, so its own height sets
    // the size.
    if (c.parentWidth > 0)
    {
        parent.setSize (c.parentWidth, c.parentHeight);
        parent.addChildComponent (popup);
    }

    // Fractional coordinates leave a float origin of (0.5, 0.25) inside the integer position (100,
    // 40), which the placement checks below rely on.
    popup.setBoundsFloat (100.5f, 40.25f, 300.0f, 200.0f);

    const auto q = c.expectedSize;
    EXPECT_FLOAT_EQ (popup.quitButton.localFloatBounds.getWidth(), q);
    EXPECT_FLOAT_EQ (popup.quitButton.localFloatBounds.getHeight(), q);
    // Placed 0.3 q inside the popup's own float origin (0.5, 0.25).
    EXPECT_EQ (popup.quitButton.getX(), static_cast<int> (std::floor (0.5f + 0.3f * q)));
    EXPECT_EQ (popup.quitButton.getY(), static_cast<int> (std::floor (0.25f + 0.3f * q)));
    EXPECT_EQ (popup.quitButton.getName(), "quit");
    // The corner radius is 0.025 of the popup's own height: 5 for 200, in every case.
    EXPECT_FLOAT_EQ (popup.cornerRadius, 0.025f * 200.0f);
}

// A taller parent gives 0.05 of its width, a wider or square one 0.04 of its shorter side, and no
// parent 0.06 of the popup's 200 height, that is 12.
INSTANTIATE_TEST_SUITE_P (Popup, QuitButtonSize,
                          ::testing::Values (QuitSizeCase { "tallParent", 625, 1000, 0.05f * 625.0f },
                                             QuitSizeCase { "wideParent", 1000, 625, 0.04f * 625.0f },
                                             QuitSizeCase { "squareParent", 800, 800, 0.04f * 800.0f },
                                             QuitSizeCase { "noParent", 0, 0, 0.06f * 200.0f }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (Popup, QuitButtonHidesThenNotifies)
{
    VelderPopupWindow popup;
    popup.setVisible (true);
    int closes = 0;
    bool visibleWhenNotified = true;
    // Visibility is read when the callback runs, so a false here proves the popup was hidden
    // before onWindowClose was called.
    popup.onWindowClose = [&] { ++closes; visibleWhenNotified = popup.isVisible(); };

    popup.quitButton.onClick();

    EXPECT_FALSE (popup.isVisible());
    EXPECT_EQ (closes, 1);
    EXPECT_FALSE (visibleWhenNotified);
}

TEST (Popup, PaintsDefaultOrCustomBackground)
{
    VelderPopupWindow popup;
    popup.setBoundsFloat (0.0f, 0.0f, 200.0f, 100.0f);
    // The centre pixel shows the default fill; setting the custom colour alone is not enough
    // without its flag.
    EXPECT_EQ (paintAlone (popup).getPixelAt (100, 50), juce::Colour (0xff1e1e1e));

    popup.useCustomBackgroundColour = true;
    popup.customBackgroundColour = juce::Colour (0xff204080);
    EXPECT_EQ (paintAlone (popup).getPixelAt (100, 50), juce::Colour (0xff204080));
}

// A mouse press as the veil receives it from the mouse, with any button and click count.
juce::MouseEvent pressOn (juce::Component& target, juce::ModifierKeys buttons, int clicks)
{
    const auto now = juce::Time::getCurrentTime();
    // A press at (5, 5) on the target with the given buttons and click count, down and event times
    // equal, default pressure and no movement.
    return { juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, buttons, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, { 5.0f, 5.0f }, now, clicks, false };
}

TEST (Veil, EveryPressCallsBack)
{
    VelderBackgroundVeil veil;
    int calls = 0;
    veil.callbackOnMouseDown = [&] { ++calls; };

    const juce::ModifierKeys buttons[] = { juce::ModifierKeys::leftButtonModifier,
                                           juce::ModifierKeys::rightButtonModifier,
                                           juce::ModifierKeys::middleButtonModifier };
    for (const auto& button : buttons)
        for (int clicks = 1; clicks <= 3; ++clicks)
            veil.mouseDown (pressOn (veil, button, clicks));

    EXPECT_EQ (calls, 9);
}

TEST (Veil, PaintsTranslucentBlackPlainOrRounded)
{
    VelderBackgroundVeil veil;
    veil.setBoundsFloat (0.0f, 0.0f, 100.0f, 60.0f);

    const auto plain = paintAlone (veil);
    // The same alpha at the corner and the centre shows that the plain veil covers its whole
    // rectangle.
    EXPECT_EQ (plain.getPixelAt (0, 0).getAlpha(), 0xb2);
    EXPECT_EQ (plain.getPixelAt (50, 30).getAlpha(), 0xb2);
    EXPECT_EQ (plain.getPixelAt (50, 30).getBrightness(), 0.0f);

    veil.roundedCorners = true;
    veil.cornerRadiusFactor = 0.25f;
    const auto rounded = paintAlone (veil);
    // A radius factor of 0.25 rounds the corner away, so (0, 0) stays transparent while the centre
    // keeps the veil's alpha.
    EXPECT_EQ (rounded.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (rounded.getPixelAt (50, 30).getAlpha(), 0xb2);
}

// Compares a painted pixel with the colour it was filled with, allowing for the rounding
// of premultiplied storage.
void expectPixel (juce::Colour actual, juce::Colour expected)
{
    // Alpha must match exactly; only the colour channels get a tolerance.
    EXPECT_EQ (actual.getAlpha(), expected.getAlpha()) << actual.toString() << " vs " << expected.toString();

    // A fully transparent pixel holds no colour, so only its alpha is compared; otherwise each
    // channel may differ by 3.
    if (expected.getAlpha() > 0)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 3) << actual.toString() << " vs " << expected.toString();
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 3) << actual.toString() << " vs " << expected.toString();
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 3) << actual.toString() << " vs " << expected.toString();
    }
}

enum class Style
{
    base,
    baseCustom,
    minimal,
    quit
};

struct FillCase
{
    const char* name;
    Style style;
    bool enabled, highlighted, down;
    juce::Colour expected; // at a point of the fill away from the text
};

const juce::Colour custom { 0xff60ad5e };
juce::Colour withAlpha (juce::uint32 argb, int alpha) { return juce::Colour (argb).withAlpha (static_cast<juce::uint8> (alpha)); }

class ButtonFill : public ::testing::TestWithParam<FillCase>
{};

TEST_P (ButtonFill, MatchesStateAndStyle)
{
    const auto& c = GetParam();
    juce::Component parent; // disabling the parent disables the button as well
    std::unique_ptr<FloatPrecisionTextButton> button;

    if (c.style == Style::minimal)
        button = std::make_unique<VelderMinimalButton> ("ABOUT");
    else if (c.style == Style::quit)
        button = std::make_unique<QuitButton>();
    else
    {
        auto base = std::make_unique<VelderBaseButton> ("SAVE");
        base->useCustomColour = c.style == Style::baseCustom;
        base->customColour = custom;
        button = std::move (base);
    }

    parent.setSize (200, 100);
    parent.addAndMakeVisible (*button);
    // Disabling the parent after the button is added disables the button through its parent, so
    // the button itself is never touched.
    parent.setEnabled (c.enabled);
    button->setBoundsFloat (0.0f, 0.0f, 120.0f, 30.0f);

    juce::Image image (juce::Image::ARGB, 120, 30, true);
    {
        juce::Graphics g (image);
        // paintButton is called directly with the case's hover and down flags, so no mouse state
        // is involved.
        button->paintButton (g, c.highlighted, c.down);
    }
    // (6, 6) lies inside the fill but away from the centred text.
    expectPixel (image.getPixelAt (6, 6), c.expected);
}

// Disabled cases still pass hover or down yet expect the disabled fill, so disabled wins over
// both; custom fills scale brightness by 0.8 idle, 0.9 hover and 1.2 down; minimal and quit
// buttons stay transparent when idle, and minimal also when disabled.
INSTANTIATE_TEST_SUITE_P (Popup, ButtonFill,
                          ::testing::Values (
                              FillCase { "baseIdle", Style::base, true, false, false, withAlpha (0xff282828, 0x66) },
                              FillCase { "baseHover", Style::base, true, true, false, withAlpha (0xff323232, 0x66) },
                              FillCase { "baseDown", Style::base, true, true, true, withAlpha (0xff464646, 0x66) },
                              FillCase { "baseDisabled", Style::base, false, true, true, withAlpha (0xff0a0a0a, 0x66) },
                              FillCase { "customIdle", Style::baseCustom, true, false, false, custom.withMultipliedBrightness (0.8f).withAlpha ((juce::uint8) 0xb2) },
                              FillCase { "customHover", Style::baseCustom, true, true, false, custom.withMultipliedBrightness (0.9f).withAlpha ((juce::uint8) 0xb2) },
                              FillCase { "customDown", Style::baseCustom, true, false, true, custom.withMultipliedBrightness (1.2f).withAlpha ((juce::uint8) 0xb2) },
                              FillCase { "customDisabled", Style::baseCustom, false, false, false, withAlpha (0xff1c341c, 0xb2) },
                              FillCase { "minimalIdle", Style::minimal, true, false, false, juce::Colours::transparentBlack },
                              FillCase { "minimalHover", Style::minimal, true, true, false, withAlpha (0xff464646, 0x80) },
                              FillCase { "minimalDown", Style::minimal, true, false, true, withAlpha (0xff464646, 0xbf) },
                              FillCase { "minimalDisabledDown", Style::minimal, false, true, true, juce::Colours::transparentBlack },
                              FillCase { "quitIdle", Style::quit, true, false, false, juce::Colours::transparentBlack },
                              FillCase { "quitHover", Style::quit, true, true, false, withAlpha (0xff323232, 0xcc) },
                              FillCase { "quitDown", Style::quit, true, false, true, withAlpha (0xff464646, 0xcc) }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// The brightest pixel of a painted button is its text: white when enabled, grey when not.
// Premultiplied values, so faint edge pixels do not round up to white.
juce::uint8 brightestChannel (const juce::Image& image)
{
    juce::uint8 brightest = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            brightest = juce::jmax (brightest, image.getPixelAt (x, y).getPixelARGB().getRed());
    return brightest;
}

TEST (Popup, ButtonNamesDimWhenDisabled)
{
    VelderMinimalButton minimal ("ABOUT");
    VelderBaseButton base ("CANCEL");
    base.setButtonText ("not drawn");

    for (FloatPrecisionTextButton* button : { static_cast<FloatPrecisionTextButton*> (&minimal),
                                              static_cast<FloatPrecisionTextButton*> (&base) })
    {
        button->setBoundsFloat (0.0f, 0.0f, 160.0f, 40.0f);
        // Enabled text reaches full white, 0xff; disabled text peaks at grey 0x96.
        EXPECT_EQ (brightestChannel (paintAlone (*button)), 0xff) << button->getName();
        button->setEnabled (false);
        EXPECT_EQ (brightestChannel (paintAlone (*button)), 0x96) << button->getName();
    }
}

TEST (Popup, LongNamesNarrowBeforeTheyAreCut)
{
    VelderFonts fonts;
    const auto font = fonts.regularKerned10.withHeight (20.0f);
    const auto full = FontCompat::stringWidth (font, "SETTINGS");

    // One pixel more than the name needs leaves the horizontal scale at 1.
    EXPECT_FLOAT_EQ (VelderBaseButton::fontFittingName (font, "SETTINGS", full + 1.0f).getHorizontalScale(), 1.0f);

    const auto narrowed = VelderBaseButton::fontFittingName (font, "SETTINGS", 0.8f * full);
    EXPECT_LE (FontCompat::stringWidth (narrowed, "SETTINGS"), 0.8f * full);
    // Fitting 80 % of the full width narrows the scale to just under 0.8, staying above 0.78.
    EXPECT_GT (narrowed.getHorizontalScale(), 0.78f);

    // Past the limit the name is cut with an ellipsis instead of squeezed further.
    EXPECT_FLOAT_EQ (VelderBaseButton::fontFittingName (font, "SETTINGS", 0.3f * full).getHorizontalScale(),
                     VelderBaseButton::minimumHorizontalScale);
}

TEST (Popup, QuitCrossDimWhenIdle)
{
    QuitButton quit;
    quit.setBoundsFloat (0.0f, 0.0f, 40.0f, 40.0f);
    // Two separate images, so the idle and hover paints cannot overlap.
    juce::Image idle (juce::Image::ARGB, 40, 40, true), hover (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (idle);
        quit.paintButton (g, false, false);
    }
    {
        juce::Graphics g (hover);
        quit.paintButton (g, true, false);
    }
    // The cross passes through the centre; its one-pixel lines are antialiased.
    EXPECT_NEAR (idle.getPixelAt (20, 20).getRed(), 0x96, 8);
    EXPECT_NEAR (hover.getPixelAt (20, 20).getRed(), 0xff, 8);
}
} // namespace
