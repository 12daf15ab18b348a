/*
 * Declares the single palette that the editor's widgets draw with. Each shared instance carries a
 * colour for every role, and the widgets shown read only the unsuffixed members: accent1 for the
 * keyboard focus ring, and background3, control1 and text1 for the value readout box.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor palette. Themed groups are declared as current, Dark and Light members;
    the constructor copies the Dark values into the current ones, so the palette always
    runs dark and readers use only the current members. Hold it through
    juce::SharedResourcePointer<VelderColors> so every component shares one instance. */
struct VelderColors
{
    /* Sets every member; a component holding a SharedResourcePointer gets an instance on which
       this has already run. */
    VelderColors();

    /* Each themed role takes three lines in the same order: first the member readers use, then its
       Dark value, then its Light value; a new themed role needs all three lines. */
    juce::Colour background1, background2, background3;
    juce::Colour background1Dark, background2Dark, background3Dark;
    juce::Colour background1Light, background2Light, background3Light;
    juce::Colour text1, text2, text3, text4, text5;
    juce::Colour text1Dark, text2Dark, text3Dark, text4Dark, text5Dark;
    juce::Colour text1Light, text2Light, text3Light, text4Light, text5Light;
    juce::Colour control1, control2, control3, control4;
    juce::Colour control1Dark, control2Dark, control3Dark, control4Dark;
    juce::Colour control1Light, control2Light, control3Light, control4Light;
    juce::Colour negative, positive;
    juce::Colour negativeDark, positiveDark;
    juce::Colour negativeLight, positiveLight;
    juce::Colour alert1, alert2, alert3;
    juce::Colour alert1Dark, alert2Dark, alert3Dark;
    juce::Colour alert1Light, alert2Light, alert3Light;
    juce::Colour field;
    juce::Colour fieldDark;
    juce::Colour fieldLight;
    juce::Colour textBox1, textBox2;
    juce::Colour textBox1Dark, textBox2Dark;
    juce::Colour textBox1Light, textBox2Light;
    juce::Colour panel1, panel2, panel3, panel4;
    juce::Colour panel1Dark, panel2Dark, panel3Dark, panel4Dark;
    juce::Colour panel1Light, panel2Light, panel3Light, panel4Light;
    juce::Colour scrollThumb;
    juce::Colour scrollThumbDark;
    juce::Colour scrollThumbLight;
    juce::Colour meter1, meter2, meter3;
    juce::Colour meter1Dark, meter2Dark, meter3Dark;
    juce::Colour meter1Light, meter2Light, meter3Light;
    /* neutral is declared once with no Dark or Light counterpart, and so are the level and shade
       members below. */
    juce::Colour neutral;
    juce::Colour accent1, accent2, accent3;
    juce::Colour accent1Dark, accent2Dark, accent3Dark;
    juce::Colour accent1Light, accent2Light, accent3Light;
    juce::Colour level1, level2, level3, level4, level5, level6;
    juce::Colour shade1, shade2, shade3, shade4, shade5, shade6, shade7, shade8, shade9, shade10, shade11, shade12, shade13, shade14, shade15, shade16, shade17, shade18, shade19, shade20, shade21, shade22, shade23, shade24, shade25, shade26, shade27, shade28, shade29, shade30, shade31, shade32, shade33, shade34, shade35, shade36, shade37, shade38, shade39, shade40, shade41, shade42, shade43, shade44;
    /* extra1 and extra2 follow the themed pattern, with one member on each line. */
    juce::Colour extra1;
    juce::Colour extra1Dark;
    juce::Colour extra1Light;
    juce::Colour extra2;
    juce::Colour extra2Dark;
    juce::Colour extra2Light;
};
