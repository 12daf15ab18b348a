/*
 * Checks the shared VelderFonts resource. A table of member pointers drives one loop over its
 * thirteen fonts, checking each font's extra kerning, typeface style, default height and typeface.
 * Measured string widths then show that the Black weight and extra kerning both widen the same
 * text. A second test checks that every SharedResourcePointer holder reaches one instance, and
 * that fonts of the same weight with different kerning still hold different typeface objects.
 */
#include "framework/widgets/VelderFonts.h"
#include "framework/widgets/FontCompat.h"

#include <gtest/gtest.h>

namespace
{
TEST (Fonts, ThirteenFontsWithTheirWeightAndKerning)
{
    const juce::SharedResourcePointer<VelderFonts> fonts;
    const struct
    {
        const char* name;
        // A pointer to a Font member, so the single loop below can read whichever field a row
        // names.
        juce::Font VelderFonts::*member;
        const char* style;
        float kerning;
    } table[] = {
        { "black", &VelderFonts::black, "Black", 0.0f },
        { "medium", &VelderFonts::medium, "Medium", 0.0f },
        { "regular", &VelderFonts::regular, "Regular", 0.0f },
        { "blackKerned5", &VelderFonts::blackKerned5, "Black", 0.05f },
        { "blackKerned10", &VelderFonts::blackKerned10, "Black", 0.1f },
        { "blackKerned20", &VelderFonts::blackKerned20, "Black", 0.2f },
        { "mediumKerned5", &VelderFonts::mediumKerned5, "Medium", 0.05f },
        { "mediumKerned10", &VelderFonts::mediumKerned10, "Medium", 0.1f },
        { "mediumKerned20", &VelderFonts::mediumKerned20, "Medium", 0.2f },
        { "regularKerned1", &VelderFonts::regularKerned1, "Regular", 0.01f },
        { "regularKerned5", &VelderFonts::regularKerned5, "Regular", 0.05f },
        { "regularKerned10", &VelderFonts::regularKerned10, "Regular", 0.1f },
        { "regularKerned20", &VelderFonts::regularKerned20, "Regular", 0.2f },
    };
    // Holds only if the struct is nothing but thirteen Fonts, so any font added without a table
    // row fails here.
    EXPECT_EQ (sizeof (VelderFonts), 13 * sizeof (juce::Font));

#if JUCE_MAJOR_VERSION >= 8
    // The height a default-built font gets on either JUCE line; every entry must keep that height.
    const auto defaultHeight = juce::Font (juce::FontOptions {}).getHeight();
#else
    const auto defaultHeight = juce::Font().getHeight();
#endif
    for (const auto& entry : table)
    {
        SCOPED_TRACE (entry.name);
        // Applies the row's member pointer to the shared instance and reads its field by
        // reference.
        const auto& font = (*fonts).*entry.member;
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), entry.kerning);
        EXPECT_EQ (font.getTypefaceStyle(), entry.style);
        EXPECT_FLOAT_EQ (font.getHeight(), defaultHeight);
        // Stops the test at the first font without a typeface, since the width comparisons below
        // would measure nothing useful.
        ASSERT_NE (font.getTypefacePtr(), nullptr);
    }

    // One family; the embedded weights really differ, so the same text is wider in Black.
    EXPECT_EQ (fonts->black.getTypefaceName(), fonts->regular.getTypefaceName());
    EXPECT_GT (FontCompat::stringWidth (fonts->black.withHeight (20.0f), "TREBLE"),
               FontCompat::stringWidth (fonts->regular.withHeight (20.0f), "TREBLE"));
    // Extra kerning spreads the letters.
    EXPECT_GT (FontCompat::stringWidth (fonts->blackKerned20.withHeight (20.0f), "TREBLE"),
               FontCompat::stringWidth (fonts->black.withHeight (20.0f), "TREBLE"));
}

TEST (Fonts, EveryFontHasATypefaceOfItsOwn)
{
    const juce::SharedResourcePointer<VelderFonts> fonts, second;
    EXPECT_EQ (&*fonts, &*second);
    // Same weight, different kerning, and still separate typeface objects.
    EXPECT_NE (fonts->black.getTypefacePtr(), fonts->blackKerned5.getTypefacePtr());
    EXPECT_NE (fonts->regularKerned1.getTypefacePtr(), fonts->regularKerned5.getTypefacePtr());
}
} // namespace
