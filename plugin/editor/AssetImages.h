#pragma once

#include "framework/VelderProductHooks.h"

#include <juce_graphics/juce_graphics.h>

/* Cached image getters. Each turns a text key into a decoded picture shared through
   juce::ImageCache, so every editor in the process decodes each picture once. The cache is
   searched first, under a hash of the key plus the getter's suffix; only on a miss does a
   getter decode, and only its own keys (compared case-sensitively). A null image means
   there is no such picture. */

/** "Craft_BG" (backdrop) and "stomp_bg" (pedal face). */
juce::Image getImageFromAssets (const char* key);

/** "switch_off" and "switch_on" (footswitch at rest and pressed). */
juce::Image getSwitchImageFromAssets (const char* key);

/** "led_off" and "led_on". */
juce::Image getIndicatorImageFromAssets (const char* key);

/** "tc_knob_strip": 101 frames of 200 x 200 stacked top to bottom, minimum first. */
juce::Image getKnobImageFromAssets (const char* key);

/* getVelderImageFromAssets, the maker wordmarks and the plug-in's own picture, is declared
   with the framework's hooks (framework/VelderProductHooks.h), as is the font getter the
   product defines in AssetFonts.cpp. */
