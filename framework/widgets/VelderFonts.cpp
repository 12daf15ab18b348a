/*
 * Builds the shared font set. Each member loads its weight's font file from the product's assets
 * into its own typeface. Each kerned member then takes a fixed extra kerning factor, and its name
 * suffix gives that factor in hundredths.
 */
#include "framework/widgets/VelderFonts.h"

#include "framework/widgets/FontCompat.h"

#include "framework/VelderProductHooks.h"

namespace
{
// A fresh typeface per font, so no font shares glyph state with another.
juce::Font makeFont (const char* weight)
{
    // The weight name picks the embedded file, and its bytes go straight to JUCE, which builds the
    // typeface from them.
    const auto file = getVelderFontFromAssets (weight);
    auto typeface = juce::Typeface::createSystemTypefaceFor (file.data, file.size);
    return FontCompat::fromTypeface (typeface);
}
} // namespace

VelderFonts::VelderFonts()
    : black (makeFont ("black")),
      medium (makeFont ("medium")),
      regular (makeFont ("regular")),
      blackKerned5 (makeFont ("black")),
      blackKerned10 (makeFont ("black")),
      blackKerned20 (makeFont ("black")),
      mediumKerned5 (makeFont ("medium")),
      mediumKerned10 (makeFont ("medium")),
      mediumKerned20 (makeFont ("medium")),
      regularKerned1 (makeFont ("regular")),
      regularKerned5 (makeFont ("regular")),
      regularKerned10 (makeFont ("regular")),
      regularKerned20 (makeFont ("regular"))
{
    // For example, blackKerned20 gets 0.2, which spreads its glyphs by a fifth of the font height
    // more than black.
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
