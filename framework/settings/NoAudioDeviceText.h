#pragma once

#include <juce_core/juce_core.h>

/** What the app tells a user who hears nothing because no audio device is open. */
namespace NoAudioDeviceText
{
/** One line, for the notice above the editor. */
inline juce::String headline()
{
    return TRANS ("No audio device is open, so there is no sound");
}

/** The headline and what to try, for the settings popup. */
inline juce::String advice (bool severalDeviceTypes)
{
    juce::String text = headline() + ".\n" + TRANS ("Choose an output device above");

    if (severalDeviceTypes)
        text << TRANS (", or another audio device type (JACK needs its server running)");

    return text + ".\n" + TRANS ("If no device is listed, check that the audio interface is connected and switched on, "
                                 "and that no other program holds it.");
}
} // namespace NoAudioDeviceText
