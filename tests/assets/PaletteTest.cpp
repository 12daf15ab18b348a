/*
 * Checks the shared VelderColors palette. A macro builds a table that pairs each themed colour
 * with its Dark and Light members. The tests use that table to check that the current values equal
 * the Dark ones, and compare spot ARGB values against fixed numbers. positionOf turns a member
 * pointer into the member's index among the struct's colours, so the declared order can be pinned
 * down. A last test checks that holders share one instance and that an instance built again after
 * release gives the same colours.
 */
#include "framework/widgets/VelderColors.h"

#include <gtest/gtest.h>

namespace
{
using Member = juce::Colour VelderColors::*;

// One row per themed colour; the three member pointers let a loop compare any two of them by name.
struct ThemedMember
{
    const char* name;
    Member current, dark, light;
};

// Token pasting builds the row, so THEMED (text1) becomes "text1", &VelderColors::text1,
// &VelderColors::text1Dark and &VelderColors::text1Light.
#define THEMED(m) \
 ThemedMember { #m, &VelderColors::m, &VelderColors::m##Dark, &VelderColors::m##Light }
const ThemedMember themed[] = {
    THEMED (background1),
    THEMED (background2),
    THEMED (background3),
    THEMED (text1),
    THEMED (text2),
    THEMED (text3),
    THEMED (text4),
    THEMED (text5),
    THEMED (control1),
    THEMED (control2),
    THEMED (control3),
    THEMED (control4),
    THEMED (negative),
    THEMED (positive),
    THEMED (alert1),
    THEMED (alert2),
    THEMED (alert3),
    THEMED (field),
    THEMED (textBox1),
    THEMED (textBox2),
    THEMED (panel1),
    THEMED (panel2),
    THEMED (panel3),
    THEMED (panel4),
    THEMED (scrollThumb),
    THEMED (meter1),
    THEMED (meter2),
    THEMED (meter3),
    THEMED (accent1),
    THEMED (accent2),
    THEMED (accent3),
    THEMED (extra1),
    THEMED (extra2),
};
#undef THEMED

// Subtracts the object's address from the field's address and divides the byte offset by the size
// of one Colour. A field 9 Colours in gives 9. The result is an index only while the struct holds
// Colours back to back, which the size check in the order test asserts.
size_t positionOf (const VelderColors& colours, Member member)
{
    const auto* base = reinterpret_cast<const char*> (&colours);
    const auto* field = reinterpret_cast<const char*> (&(colours.*member));
    return static_cast<size_t> (field - base) / sizeof (juce::Colour);
}

TEST (Palette, RunsInTheDarkThemeAndHoldsTheLightValuesApart)
{
    const juce::SharedResourcePointer<VelderColors> colours;
    for (const auto& m : themed)
    {
        SCOPED_TRACE (m.name);
        // The palette starts in the dark theme, so every current value must equal its Dark
        // counterpart.
        EXPECT_EQ ((*colours).*m.current, (*colours).*m.dark);
    }
    // The light values are kept, not overwritten by the theme copy.
    EXPECT_EQ (colours->background1Light, juce::Colour (0xfff0f0f0));
    EXPECT_EQ (colours->text1Light, juce::Colour (0xff000000));
    // The last themed Light value is a named JUCE colour, not a raw ARGB number.
    EXPECT_EQ (colours->extra2Light, juce::Colours::firebrick);
}

TEST (Palette, SpotValuesFromEveryGroup)
{
    const juce::SharedResourcePointer<VelderColors> colours;
    const struct
    {
        const char* name;
        Member member;
        juce::uint32 argb;
    } spots[] = {
        { "background2", &VelderColors::background2, 0xff373737 },
        { "text5", &VelderColors::text5, 0xff969696 },
        { "control4", &VelderColors::control4, 0xff0a0a0a },
        { "negative", &VelderColors::negative, 0xffd32f2f },
        { "positiveLight", &VelderColors::positiveLight, 0xff2e7d32 },
        { "alert3Light", &VelderColors::alert3Light, 0xff780000 },
        { "field", &VelderColors::field, 0xff191919 },
        { "textBox2", &VelderColors::textBox2, 0xff646464 },
        { "panel2", &VelderColors::panel2, 0xff8c8c8c },
        { "scrollThumb", &VelderColors::scrollThumb, 0xffc8c8c8 },
        { "meter3", &VelderColors::meter3, 0xff282828 },
        { "neutral", &VelderColors::neutral, 0xff828282 },
        { "accent2", &VelderColors::accent2, 0xff464646 },
        { "level5", &VelderColors::level5, 0xffff6f00 },
        { "shade1", &VelderColors::shade1, 0xffebebeb },
        { "shade24", &VelderColors::shade24, 0xff111111 },
        { "shade42", &VelderColors::shade42, 0xfffa4b23 },
        { "shade44", &VelderColors::shade44, 0xffc8c8c8 },
        { "extra1", &VelderColors::extra1, 0xffc8c8c8 },
        { "extra2", &VelderColors::extra2, 0xffdc143c },
    };
    for (const auto& spot : spots)
    {
        SCOPED_TRACE (spot.name);
        // getARGB packs alpha into the top byte of one 32-bit number, so a single comparison
        // covers all four channels.
        EXPECT_EQ (((*colours).*spot.member).getARGB(), spot.argb);
    }
}

TEST (Palette, MembersAreDeclaredInTheirFixedOrder)
{
    // A plain instance, not the shared one; layout is the same for any instance.
    const VelderColors colours;
    // 150 Colours with nothing else in between, which positionOf relies on.
    EXPECT_EQ (sizeof (VelderColors), 150 * sizeof (juce::Colour));
    const struct
    {
        const char* name;
        Member member;
        // Index in Colours from the start of the struct. Within a group the current values come
        // first, then the Dark ones, then the Light ones. The three backgrounds take 0-2, their
        // Dark values 3-5 and their Light values 6-8, so background3Light is 8. The five texts
        // then start at 9, which puts text1Dark at 14.
        size_t position;
    } order[] = {
        { "background1", &VelderColors::background1, 0 },
        { "background3Light", &VelderColors::background3Light, 8 },
        { "text1", &VelderColors::text1, 9 },
        { "text1Dark", &VelderColors::text1Dark, 14 },
        { "control1", &VelderColors::control1, 24 },
        { "negative", &VelderColors::negative, 36 },
        { "alert1", &VelderColors::alert1, 42 },
        { "field", &VelderColors::field, 51 },
        { "textBox1", &VelderColors::textBox1, 54 },
        { "panel1", &VelderColors::panel1, 60 },
        { "scrollThumb", &VelderColors::scrollThumb, 72 },
        { "meter1", &VelderColors::meter1, 75 },
        { "neutral", &VelderColors::neutral, 84 },
        { "accent1", &VelderColors::accent1, 85 },
        { "level1", &VelderColors::level1, 94 },
        { "shade1", &VelderColors::shade1, 100 },
        { "shade44", &VelderColors::shade44, 143 },
        { "extra1", &VelderColors::extra1, 144 },
        { "extra2", &VelderColors::extra2, 147 },
        { "extra2Light", &VelderColors::extra2Light, 149 },
    };
    for (const auto& entry : order)
    {
        SCOPED_TRACE (entry.name);
        EXPECT_EQ (positionOf (colours, entry.member), entry.position);
    }
}

TEST (Palette, HoldersShareOneInstanceAndARebuiltOneIsIdentical)
{
    juce::Array<juce::uint32> first;
    {
        // Two holders in one scope must point to the same object; leaving the scope releases the
        // last holder.
        const juce::SharedResourcePointer<VelderColors> a, b;
        EXPECT_EQ (&*a, &*b);
        // Values are added in the themed table's order, so index i below refers to the same
        // colour.
        for (const auto& m : themed)
            first.add (((*a).*m.current).getARGB());
    }
    // With no holder left, this one gets a newly built instance, whose colours must match the
    // first one's.
    const juce::SharedResourcePointer<VelderColors> rebuilt;
    for (int i = 0; i < first.size(); ++i)
        EXPECT_EQ (((*rebuilt).*themed[i].current).getARGB(), first[i]) << themed[i].name;
}
} // namespace
