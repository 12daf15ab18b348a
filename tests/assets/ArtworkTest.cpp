#include "plugin/editor/AssetImages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
const juce::File imageFolder = juce::File (CORVANE_SOURCE_DIR).getChildFile ("resources/images");

TEST (Artwork, EveryPictureIsAnEightBitRgbaPng)
{
    const char* files[] = { "Craft_BG.png", "stomp_bg.png", "led_off.png", "led_on.png", "switch_off.png",
                            "switch_on.png", "tc_knob_strip.png", "velder_logo_dark.png",
                            "velder_logo_bright.png", "plugin_logo.png" };
    for (const auto* name : files)
    {
        SCOPED_TRACE (name);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (imageFolder.getChildFile (name).loadFileAsData (bytes));
        ASSERT_GT (bytes.getSize(), 33u);
        const auto* header = static_cast<const unsigned char*> (bytes.getData());
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (header + 12), 4), "IHDR");
        EXPECT_EQ (header[24], 8); // bit depth
        EXPECT_EQ (header[25], 6); // colour type: RGB with alpha
    }
}

TEST (Artwork, KnobStripHoldsOneHundredAndOneDistinctFramesMinimumFirst)
{
    const auto strip = getKnobImageFromAssets ("tc_knob_strip");
    ASSERT_EQ (strip.getHeight(), 101 * 200);

    std::set<std::string> frames;
    for (int frame = 0; frame < 101; ++frame)
    {
        const juce::Image::BitmapData pixels (strip, 0, frame * 200, 200, 200);
        std::string bytes;
        for (int y = 0; y < 200; ++y)
            bytes.append (reinterpret_cast<const char*> (pixels.getLinePointer (y)), 200 * static_cast<size_t> (pixels.pixelStride));
        frames.insert (std::move (bytes));
    }
    EXPECT_EQ (frames.size(), 101u);

    // The pointer's white mark sits at seven o'clock in the first frame and at five o'clock
    // in the last: brightness at both places tells minimum from maximum.
    auto brightness = [&strip] (int frame, int x, int y) {
        return strip.getPixelAt (x, frame * 200 + y).getPerceivedBrightness();
    };
    const int lowLeftX = 66, lowRightX = 134, lowY = 159;
    EXPECT_GT (brightness (0, lowLeftX, lowY), 0.6f);
    EXPECT_LT (brightness (0, lowRightX, lowY), 0.3f);
    EXPECT_GT (brightness (100, lowRightX, lowY), 0.6f);
    EXPECT_LT (brightness (100, lowLeftX, lowY), 0.3f);
}

TEST (Artwork, PedalFaceCarriesTheControlsAndLeavesItsBottomMarginClear)
{
    const auto face = getImageFromAssets ("stomp_bg");
    ASSERT_EQ (face.getHeight(), 1298);

    // Knob, switch and LED centres as the editor places them (proportions of 700 x 1298)
    // all land on the enclosure.
    const juce::Point<float> centres[] = { { 0.285f, 0.137f }, { 0.285f, 0.333f }, { 0.285f, 0.528f }, { 0.5f, 0.73f }, { 0.739f, 0.715f } };
    for (const auto& c : centres)
        EXPECT_EQ (face.getPixelAt (juce::roundToInt (c.x * 700.0f), juce::roundToInt (c.y * 1298.0f)).getAlpha(), 255);

    // The editor lets the lowest 43 rows hang below its edge: nothing may be drawn there.
    for (int y = 1298 - 44; y < 1298; ++y)
        for (int x = 0; x < 700; ++x)
            ASSERT_EQ (face.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

TEST (Artwork, LitLedGlowsAndPressedSwitchDiffers)
{
    const auto off = getIndicatorImageFromAssets ("led_off");
    const auto on = getIndicatorImageFromAssets ("led_on");
    EXPECT_GT (on.getPixelAt (58, 54).getPerceivedBrightness(), off.getPixelAt (58, 54).getPerceivedBrightness() + 0.3f);
    EXPECT_GT (on.getPixelAt (58, 54).getRed(), on.getPixelAt (58, 54).getBlue());
    EXPECT_GT (on.getPixelAt (58, 14).getAlpha(), 0); // glow beyond the bezel
    EXPECT_EQ (off.getPixelAt (58, 14).getAlpha(), 0);

    const auto rest = getSwitchImageFromAssets ("switch_off");
    const auto pressed = getSwitchImageFromAssets ("switch_on");
    int differing = 0;
    for (int y = 0; y < rest.getHeight(); ++y)
        for (int x = 0; x < rest.getWidth(); ++x)
            differing += rest.getPixelAt (x, y) != pressed.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, rest.getWidth() * rest.getHeight() / 20);
}
} // namespace
