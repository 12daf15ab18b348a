/*
 * Checks the about window's layout, painting and texts against fixed numbers: placing the window
 * with setBoundsFloat lays out its logos and labels, and each test reads back the resulting sizes,
 * centres and font heights. Every size is a fraction of one scale s, which these tests show coming
 * from the parent (0.9 of a tall parent's width, 0.65 of a wide parent's height) or from the
 * window's own height when it has no parent. Painting is checked pixel by pixel through
 * paintAlone, and the maker line's year is checked as a pure function of the build-date text.
 */
#include "framework/popups/VelderAboutWindow.h"
#include "framework/widgets/FontCompat.h"
#include "tests/popups/PopupTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The label's integer Y inside the window plus the float offset kept in its localFloatBounds,
// which together give the top with sub-pixel precision.
float floatTop (const FloatPrecisionLabel& label)
{
    return static_cast<float> (label.getY()) + label.localFloatBounds.getY();
}

float floatCentreY (const FloatPrecisionLabel& label)
{
    // For example, the product label's 50.625 height puts its centre 25.3125 below its float top.
    return floatTop (label) + label.localFloatBounds.getHeight() / 2.0f;
}

/** An about window inside a 625 x 1000 editor, at the size and place the editor gives it. */
struct AboutInEditor : ::testing::Test
{
    AboutInEditor()
    {
        // Taller than wide, so the scale is s = 0.9 × 625 = 562.5 for every test on this fixture.
        editor.setSize (625, 1000);
        // The window must be inside the editor before it is placed, since its scale is read from
        // the parent at that moment.
        editor.addChildComponent (about);
        about.setVisible (true);
    }

    void placeCentred (float w, float h)
    {
        // Centres by hand on the editor's middle (312.5, 500); for 420 x 350 this gives x = 102.5,
        // y = 325.
        about.setBoundsFloat (625.0f / 2.0f - w / 2.0f, 1000.0f / 2.0f - h / 2.0f, w, h);
    }

    juce::Component editor;
    VelderAboutWindow about;
    static constexpr float s = 0.9f * 625.0f; // the scale follows the editor's width
};

TEST_F (AboutInEditor, StacksLogoNameVersionAndMakerLine)
{
    placeCentred (420.0f, 350.0f);

    // Each expected size is a fraction of s = 562.5: logo 0.2 s, maker logo 0.05 s, product label
    // and font 0.09 s, version font 0.065 s, maker font 0.045 s.
    EXPECT_FLOAT_EQ (about.pluginLogoSize, 112.5f);
    EXPECT_FLOAT_EQ (about.makerLogoHeight, 28.125f);
    EXPECT_FLOAT_EQ (about.pluginLogoCentreY, 87.1875f);
    EXPECT_FLOAT_EQ (about.makerLogoCentreY, 319.0625f);

    EXPECT_FLOAT_EQ (floatCentreY (about.productLabel), 182.8125f);
    EXPECT_FLOAT_EQ (about.productLabel.localFloatBounds.getHeight(), 50.625f);
    EXPECT_FLOAT_EQ (about.productLabel.getFont().getHeight(), 50.625f);
    EXPECT_FLOAT_EQ (floatCentreY (about.versionLabel), 240.46875f);
    EXPECT_FLOAT_EQ (about.versionLabel.getFont().getHeight(), 36.5625f);
    EXPECT_FLOAT_EQ (floatCentreY (about.makerLabel), 278.28125f);
    EXPECT_FLOAT_EQ (about.makerLabel.getFont().getHeight(), 25.3125f);

    // Full width, centred on the window.
    for (auto* label : { &about.productLabel, &about.versionLabel, &about.makerLabel })
    {
        EXPECT_FLOAT_EQ (label->localFloatBounds.getWidth(), 420.0f);
        EXPECT_EQ (label->getX(), 0);
        EXPECT_TRUE (label->isVisible());
        EXPECT_EQ (label->getParentComponent(), &about);
    }

    EXPECT_EQ (about.productLabel.getText(), "Corvane");
    // The notice stays off unless showTrademarkNotice is set and its label is added to the window.
    EXPECT_FALSE (about.trademarkLabel.isShowing());
}

TEST_F (AboutInEditor, TrademarkNoticeTakesTwoLinesBelowTheVersion)
{
    about.showTrademarkNotice = true;
    // Both steps are needed: the flag makes the layout reserve room and place the label, and only
    // a child label is laid out and shown.
    about.addAndMakeVisible (about.trademarkLabel);
    // The window grows by 0.146 s = 82.125 to hold the notice; its height 432.125 puts its top at
    // 500 − 216.0625 = 283.9375.
    placeCentred (420.0f, 350.0f + 0.146f * s);

    // The window's top lies at a fraction of a pixel here; positions count from there.
    const auto top = about.localFloatBounds.getY();
    // Below the version centre 240.46875 come 0.0325 s = 18.28125 and two gaps of 0.025 s =
    // 14.0625, all counted from the window's float top.
    EXPECT_FLOAT_EQ (floatTop (about.trademarkLabel), top + 240.46875f + 18.28125f + 2.0f * 14.0625f);
    // 2.4 times the 22.5 maximum font height, 54 pixels, whatever size the font is shrunk to.
    EXPECT_FLOAT_EQ (about.trademarkLabel.localFloatBounds.getHeight(), 2.4f * 22.5f);
    // 0.04 s at most, smaller where a line would not fit the window's width.
    const auto font = about.trademarkLabel.getFont();
    EXPECT_LE (font.getHeight(), 22.5f);
    // The room each line really gets: the window width less the label's left and right border.
    const auto room = 420.0f - static_cast<float> (about.trademarkLabel.getBorderSize().getLeftAndRight());
    for (const auto& line : juce::StringArray::fromLines (about.trademarkLabel.getText()))
        EXPECT_LE (FontCompat::stringWidth (font, line), room) << line;
    EXPECT_FLOAT_EQ (about.trademarkLabel.localFloatBounds.getWidth(), 420.0f);
    EXPECT_EQ (about.trademarkLabel.getText(),
               "VST is a trademark of Steinberg Media Technologies GmbH,\nregistered in Europe and other countries");

    // The maker line still stands clear below the notice.
    const auto noticeBottom = floatTop (about.trademarkLabel) + about.trademarkLabel.localFloatBounds.getHeight();
    EXPECT_LE (noticeBottom, floatTop (about.makerLabel));
}

TEST_F (AboutInEditor, ContentKeepsItsSizeWhenTheWindowGrows)
{
    placeCentred (420.0f, 350.0f);
    const auto nameHeight = about.productLabel.getFont().getHeight();
    const auto nameCentre = floatCentreY (about.productLabel);
    // The maker line is measured from the bottom, since the next step checks that it keeps this
    // distance as the window grows.
    const auto makerFromBottom = 350.0f - floatCentreY (about.makerLabel);

    // The editor is unchanged, so s stays 562.5 and the larger window only adds space rather than
    // scaling its content.
    placeCentred (500.0f, 420.0f);
    EXPECT_FLOAT_EQ (about.productLabel.getFont().getHeight(), nameHeight);
    EXPECT_FLOAT_EQ (floatCentreY (about.productLabel), nameCentre);
    EXPECT_FLOAT_EQ (420.0f - floatCentreY (about.makerLabel), makerFromBottom);
}

TEST (About, ScaleFollowsAWideParentOrTheWindowAlone)
{
    VelderAboutWindow alone;
    // Without a parent the scale is the window's own height, 500, so the logo is 0.2 × 500 = 100
    // even though the window is wider.
    alone.setBoundsFloat (0.0f, 0.0f, 720.0f, 500.0f);
    EXPECT_FLOAT_EQ (alone.pluginLogoSize, 0.2f * 500.0f);

    juce::Component wide;
    wide.setSize (1000, 800);
    VelderAboutWindow inWide;
    wide.addChildComponent (inWide);
    inWide.setBoundsFloat (0.0f, 0.0f, 576.0f, 360.0f);
    // The 1000 x 800 parent is wider than tall, so s = 0.65 × 800 = 520 and the logo is 104,
    // unrelated to the window's 360 height.
    EXPECT_FLOAT_EQ (inWide.pluginLogoSize, 0.2f * 0.65f * 800.0f);
}

TEST (About, NoticeFontShrinksOnlyWhenALineWouldNotFit)
{
    const auto font = FontCompat::ofHeight (20.0f);
    const juce::String text ("a short line\nand a somewhat longer second line");
    const auto longest = FontCompat::stringWidth (font, "and a somewhat longer second line");

    // One pixel more than the longest line leaves the 20 height untouched.
    EXPECT_FLOAT_EQ (VelderAboutWindow::fontToKeepLinesWithin (font, text, longest + 1.0f).getHeight(), 20.0f);

    // Half the room forces the height below 10, and the longest line then fits; the shorter first
    // line plays no part.
    const auto shrunk = VelderAboutWindow::fontToKeepLinesWithin (font, text, 0.5f * longest);
    EXPECT_LT (shrunk.getHeight(), 10.0f);
    EXPECT_LE (FontCompat::stringWidth (shrunk, "and a somewhat longer second line"), 0.5f * longest);
}

juce::Image filled (int w, int h, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), colour);
    return image;
}

TEST_F (AboutInEditor, LogosShrinkToTheirBoxesButNeverGrow)
{
    placeCentred (420.0f, 350.0f);
    // The red image is larger than the 112.5 box and must be scaled down to it; the lime one must
    // keep its own 20 x 10 size.
    about.pluginLogo = filled (512, 512, juce::Colours::red); // larger than its 112.5 box
    about.makerLogo = filled (20, 10, juce::Colours::lime); // smaller than its box

    const auto image = paintAlone (about);
    // The horizontal centre of the 420-wide window and pluginLogoCentreY 87.1875 truncated to a
    // pixel.
    const auto logoCentre = juce::Point<int> (210, 87);

    EXPECT_EQ (image.getPixelAt (logoCentre.x, logoCentre.y), juce::Colours::red);
    // +54 lies inside the scaled logo's half size 56.25 and +60 outside, so the 512 image fills
    // exactly its 112.5 box.
    EXPECT_EQ (image.getPixelAt (logoCentre.x + 54, logoCentre.y + 54), juce::Colours::red);
    EXPECT_NE (image.getPixelAt (logoCentre.x + 60, logoCentre.y), juce::Colours::red);

    EXPECT_EQ (image.getPixelAt (210, 319), juce::Colours::lime);
    // 12 right and 7 down lie past the lime image's half sizes 10 and 5, showing it was not
    // enlarged to its box.
    EXPECT_NE (image.getPixelAt (210 + 12, 319), juce::Colours::lime);
    EXPECT_NE (image.getPixelAt (210, 319 + 7), juce::Colours::lime);
}

TEST_F (AboutInEditor, MissingLogosLeaveTheirPlaceEmpty)
{
    placeCentred (420.0f, 350.0f);
    const auto image = paintAlone (about);
    // Only the window's own background shows where the empty logo images would be drawn.
    EXPECT_EQ (image.getPixelAt (210, 87), juce::Colour (0xff1e1e1e));
    EXPECT_EQ (image.getPixelAt (210, 319), juce::Colour (0xff1e1e1e));
}

struct BuildDateCase
{
    const char* name;
    const char* date;
    const char* makerLine;
};

class MakerLine : public ::testing::TestWithParam<BuildDateCase>
{};

TEST_P (MakerLine, TakesTheYearFromTheBuildDate)
{
    // The maker line takes the last four characters of the date text as the year.
    EXPECT_EQ (VelderAboutWindow::makerLineForBuildDate (GetParam().date), GetParam().makerLine);
}

// Compiler date format, a day padded with a space, a text of exactly four characters, and an empty
// text, which leaves the prefix with its trailing space.
INSTANTIATE_TEST_SUITE_P (About, MakerLine,
                          ::testing::Values (BuildDateCase { "compilerDate", "Dec 16 2026", "Velder DSP 2026" },
                                             BuildDateCase { "paddedDay", "Jan  1 1999", "Velder DSP 1999" },
                                             BuildDateCase { "shortTextWhole", "2031", "Velder DSP 2031" },
                                             BuildDateCase { "empty", "", "Velder DSP " }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
