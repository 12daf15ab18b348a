/*
 * Builds the plug-in's font set from three embedded Roboto weights. makeFont gives each member its
 * own typeface. The kerned variants differ from the plain ones only by the extra kerning factor
 * set in the constructor.
 */
#include "framework/gui/VelderFonts.h"

#include "framework/gui/FontCompat.h"

#include "BinaryData.h"

namespace
{
enum class Weight
{
    black,
    medium,
    regular
};

// A fresh typeface per font, so no font shares glyph state with another.
juce::Font makeFont (Weight weight)
{
    // Regular is the default, which covers Weight::regular.
    const char* data = BinaryData::RobotoRegular_ttf;
    int size = BinaryData::RobotoRegular_ttfSize;

    if (weight == Weight::black)
    {
        data = BinaryData::RobotoBlack_ttf;
        size = BinaryData::RobotoBlack_ttfSize;
    }
    else if (weight == Weight::medium)
    {
        data = BinaryData::RobotoMedium_ttf;
        size = BinaryData::RobotoMedium_ttfSize;
    }

    // Builds the typeface from the font data held in memory; the size is cast because BinaryData
    // stores it as int.
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    return FontCompat::fromTypeface (typeface);
}
} // namespace

VelderFonts::VelderFonts()
    : black (makeFont (Weight::black)),
      medium (makeFont (Weight::medium)),
      regular (makeFont (Weight::regular)),
      blackKerned5 (makeFont (Weight::black)),
      blackKerned10 (makeFont (Weight::black)),
      blackKerned20 (makeFont (Weight::black)),
      mediumKerned5 (makeFont (Weight::medium)),
      mediumKerned10 (makeFont (Weight::medium)),
      mediumKerned20 (makeFont (Weight::medium)),
      regularKerned1 (makeFont (Weight::regular)),
      regularKerned5 (makeFont (Weight::regular)),
      regularKerned10 (makeFont (Weight::regular)),
      regularKerned20 (makeFont (Weight::regular))
{
    // The factor is extra space between letters as a share of the font height, so the suffix 5
    // means 0.05 and 1 means 0.01.
    blackKerned5.setExtraKerningFactor (0.05f);
    blackKerned10.setExtraKerningFactor (0.1f);
    blackKerned20.setExtraKerningFactor (0.2f);
    mediumKerned5.setExtraKerningFactor (0.05f);
    mediumKerned10.setExtraKerningFactor (0.1f);
    mediumKerned20.setExtraKerningFactor (0.2f);
    regularKerned1.setExtraKerningFactor (0.01f);
    regularKerned5.setExtraKerningFactor (0.05f);
    regularKerned10.setExtraKerningFactor (0.1f);
    regularKerned20.setExtraKerningFactor (0.2f);
}
