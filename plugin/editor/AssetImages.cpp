/*
 * Turns text keys into decoded pictures through juce::ImageCache, so each picture is decoded once
 * per process. cachedAsset first looks for the picture in the cache under a hash of the key plus a
 * suffix. On a miss it searches the getter's own key list, falls back if it has to, then decodes
 * the data and stores the image under that same hash. The public getters differ only in their key
 * lists, their suffix and whether they have a fallback.
 */
#include "plugin/editor/AssetImages.h"

#include "BinaryData.h"

#include <cstdint>
#include <initializer_list>

namespace
{
struct AssetEntry
{
    const char* key;
    const char* data;
    int size;
};

// A null data pointer here means there is nothing to decode.
struct EmbeddedData
{
    const char* data = nullptr;
    int size = 0;
};

// Polynomial hash over the code points (hash * 101 + c), wrapping modulo 2^64.
juce::int64 cacheHash (const juce::String& text)
{
    // Example: "ab" hashes to 97, then 97 * 101 + 98 = 9895.
    std::uint64_t hash = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        hash = hash * 101u + static_cast<std::uint64_t> (p.getAndAdvance());

    return static_cast<juce::int64> (hash);
}

juce::Image cachedAsset (const char* key, const juce::String& suffix,
                         std::initializer_list<AssetEntry> known, EmbeddedData fallback = {})
{
    // A null key is handled as an empty string, which matches no entry.
    const juce::String plainKey (juce::CharPointer_UTF8 (key != nullptr ? key : ""));
    const auto hash = cacheHash (plainKey + suffix);

    // On a hit the key lists are never consulted.
    auto image = juce::ImageCache::getFromHashCode (hash);
    if (image.isValid())
        return image;

    auto source = fallback;
    for (const auto& entry : known)
    {
        // Keys match exactly, including case, and the first match wins.
        if (plainKey == entry.key)
        {
            source = { entry.data, entry.size };
            break;
        }
    }

    // A miss with no fallback caches nothing, so every later call repeats the search.
    if (source.data == nullptr)
        return {};

    image = juce::ImageFileFormat::loadFrom (source.data, static_cast<size_t> (source.size));
    juce::ImageCache::addImageToCache (image, hash);
    return image;
}

// The suffix keeps these keys' hashes apart from those of the wordmark getter, which uses a suffix
// built from the plug-in name.
constexpr const char* productSuffix = "@corvane_assets";
} // namespace

juce::Image getImageFromAssets (const char* key)
{
    return cachedAsset (key, productSuffix,
                        { { "Craft_BG", BinaryData::Craft_BG_png, BinaryData::Craft_BG_pngSize },
                          { "stomp_bg", BinaryData::stomp_bg_png, BinaryData::stomp_bg_pngSize } });
}

juce::Image getSwitchImageFromAssets (const char* key)
{
    return cachedAsset (key, productSuffix,
                        { { "switch_off", BinaryData::switch_off_png, BinaryData::switch_off_pngSize },
                          { "switch_on", BinaryData::switch_on_png, BinaryData::switch_on_pngSize } });
}

juce::Image getIndicatorImageFromAssets (const char* key)
{
    return cachedAsset (key, productSuffix,
                        { { "led_off", BinaryData::led_off_png, BinaryData::led_off_pngSize },
                          { "led_on", BinaryData::led_on_png, BinaryData::led_on_pngSize } });
}

juce::Image getKnobImageFromAssets (const char* key)
{
    return cachedAsset (key, productSuffix,
                        { { "tc_knob_strip", BinaryData::tc_knob_strip_png, BinaryData::tc_knob_strip_pngSize } });
}

juce::Image getVelderImageFromAssets (const char* key)
{
    // Any key not in this list decodes the plug-in's own logo and caches it under that key's hash.
    return cachedAsset (key, juce::String ("@") + JucePlugin_Name + "_assets",
                        { { "velder_logo_bright", BinaryData::velder_logo_bright_png, BinaryData::velder_logo_bright_pngSize },
                          { "velder_logo_dark", BinaryData::velder_logo_dark_png, BinaryData::velder_logo_dark_pngSize } },
                        { BinaryData::plugin_logo_png, BinaryData::plugin_logo_pngSize });
}
