#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's fonts, built once from the three embedded weights of one family.
    Heights are left at JUCE's default; callers set them with withHeight or setHeight.
    Hold it through juce::SharedResourcePointer<VelderFonts> so every component shares
    one instance. */
struct VelderFonts
{
    VelderFonts();

    juce::Font black, medium, regular;
    juce::Font blackKerned5, blackKerned10, blackKerned20;
    juce::Font mediumKerned5, mediumKerned10, mediumKerned20;
    juce::Font regularKerned1, regularKerned5, regularKerned10, regularKerned20;
};
