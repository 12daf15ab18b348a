/*
 * Checks the image getters against the image cache. Each getter decodes only its own exact keys,
 * except the logo getter, which falls back to a 512 × 512 picture for any other key. A decoded
 * picture is stored under a 64-bit hash of the key and the getter's suffix. A cache hit is
 * returned before the key is checked, so one getter can hand back another's picture. The fixture
 * clears unused images before and after each test so these cache effects do not leak between
 * tests.
 */
#include "plugin/editor/AssetImages.h"

#include <gtest/gtest.h>

namespace
{
using Getter = juce::Image (*) (const char*);

// Each test starts from a cache that holds nothing another test left behind.
class AssetImages : public ::testing::Test
{
protected:
    // releaseUnusedImages frees only pictures nothing else holds, so a test must not keep images
    // alive past its end.
    void SetUp() override { juce::ImageCache::releaseUnusedImages(); }
    void TearDown() override { juce::ImageCache::releaseUnusedImages(); }
};

struct KnownPicture
{
    Getter getter;
    const char* key;
    int width, height;
};

// The last three rows show the logo getter answering the plug-in logo's key, an empty key and an
// unknown key with the same-sized picture.
const KnownPicture knownPictures[] = {
    { getImageFromAssets, "Craft_BG", 638, 1020 },
    { getImageFromAssets, "stomp_bg", 700, 1298 },
    { getSwitchImageFromAssets, "switch_off", 178, 236 },
    { getSwitchImageFromAssets, "switch_on", 178, 236 },
    { getIndicatorImageFromAssets, "led_off", 117, 109 },
    { getIndicatorImageFromAssets, "led_on", 117, 109 },
    { getKnobImageFromAssets, "tc_knob_strip", 200, 20200 },
    { getVelderImageFromAssets, "velder_logo_bright", 700, 104 },
    { getVelderImageFromAssets, "velder_logo_dark", 700, 104 },
    { getVelderImageFromAssets, "plugin_logo", 512, 512 },
    { getVelderImageFromAssets, "", 512, 512 },
    { getVelderImageFromAssets, "any other name", 512, 512 },
};

TEST_F (AssetImages, EveryKeyDecodesAtItsSizeWithAlpha)
{
    for (const auto& picture : knownPictures)
    {
        SCOPED_TRACE (picture.key);
        const auto image = picture.getter (picture.key);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), picture.width);
        EXPECT_EQ (image.getHeight(), picture.height);
        EXPECT_TRUE (image.hasAlphaChannel());
    }
}

TEST_F (AssetImages, GettersRefuseKeysThatAreNotTheirs)
{
    // Keys must match exactly; case and a trailing space both count.
    const struct
    {
        Getter getter;
        const char* key;
    } unknown[] = {
        { getImageFromAssets, "craft_bg" }, // keys are case-sensitive
        { getImageFromAssets, "CRAFT_BG" },
        { getImageFromAssets, "Stomp_bg" },
        { getImageFromAssets, "Craft_BG " },
        { getImageFromAssets, "" },
        { getImageFromAssets, "led_on" }, // another getter's key, not yet cached
        { getSwitchImageFromAssets, "Switch_on" },
        { getSwitchImageFromAssets, "stomp_bg" },
        { getIndicatorImageFromAssets, "LED_ON" },
        { getIndicatorImageFromAssets, "tc_knob_strip" },
        { getKnobImageFromAssets, "tc_knob" },
        { getKnobImageFromAssets, "" },
    };
    for (const auto& entry : unknown)
    {
        SCOPED_TRACE (entry.key);
        EXPECT_FALSE (entry.getter (entry.key).isValid());
    }
}

TEST_F (AssetImages, CacheLookupComesBeforeTheGettersOwnKeys)
{
    // This must come before the switch picture is cached; otherwise the backdrop getter would find
    // it by hash.
    EXPECT_FALSE (getImageFromAssets ("switch_on").isValid());

    const auto pressed = getSwitchImageFromAssets ("switch_on");
    ASSERT_TRUE (pressed.isValid());

    // Same suffix, so the backdrop getter now finds the switch under the same hash.
    EXPECT_EQ (getImageFromAssets ("switch_on"), pressed);
    // The logo getter's suffix differs: it falls back to the plug-in picture instead.
    EXPECT_EQ (getVelderImageFromAssets ("switch_on").getWidth(), 512);
}

TEST_F (AssetImages, RepeatedRequestsShareOneDecodedPicture)
{
    // Three knobs built one after another hold the same strip.
    const auto first = getKnobImageFromAssets ("tc_knob_strip");
    const auto second = getKnobImageFromAssets ("tc_knob_strip");
    const auto third = getKnobImageFromAssets ("tc_knob_strip");
    ASSERT_TRUE (first.isValid());
    // Image equality compares the shared pixel data, so equal images are one decoded picture.
    EXPECT_EQ (first, second);
    EXPECT_EQ (first, third);

    // The logo fallback is cached per key, each a picture of its own.
    const auto logo = getVelderImageFromAssets ("plugin_logo");
    EXPECT_EQ (getVelderImageFromAssets ("plugin_logo"), logo);
    // Same size and pixels, but the empty key has its own cache entry and so its own picture.
    EXPECT_NE (getVelderImageFromAssets (""), logo);
}

TEST_F (AssetImages, CacheKeysAreThePolynomialHashOfKeyAndSuffix)
{
    // hash = hash * 101 + code point over "key" + suffix, wrapped to 64 bits; worked out by hand.
    const struct
    {
        Getter getter;
        const char* key;
        juce::int64 hash;
    } cases[] = {
        { getImageFromAssets, "Craft_BG", -8786392345187925364LL },
        { getKnobImageFromAssets, "tc_knob_strip", 7814937691351921701LL },
        { getSwitchImageFromAssets, "switch_on", -7245855862137976862LL },
        { getVelderImageFromAssets, "velder_logo_bright", 3048213777258281661LL },
        { getVelderImageFromAssets, "plugin_logo", -6026409969816694489LL },
        { getVelderImageFromAssets, "", 6594963901795186508LL },
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE (entry.key);
        // The fixture has emptied the cache, so the hash maps to nothing until the getter stores
        // the picture under it.
        EXPECT_FALSE (juce::ImageCache::getFromHashCode (entry.hash).isValid());
        const auto image = entry.getter (entry.key);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (juce::ImageCache::getFromHashCode (entry.hash), image);
    }
}

TEST_F (AssetImages, ReleasedPicturesAreDecodedAgainOnDemand)
{
    auto backdrop = getImageFromAssets ("Craft_BG");
    const auto width = backdrop.getWidth();
    // Drops the last reference so the release below can free the picture.
    backdrop = {};
    juce::ImageCache::releaseUnusedImages();

    // The same hash that "Craft_BG" maps to in the hash test.
    EXPECT_FALSE (juce::ImageCache::getFromHashCode (-8786392345187925364LL).isValid());
    EXPECT_EQ (getImageFromAssets ("Craft_BG").getWidth(), width);
}
} // namespace
