// Draws the embedded pictures and writes them as PNG files.
//   corvane-artwork <output folder> [preview folder]
#include "tools/artwork/Artwork.h"
#include "tools/artwork/PngWriter.h"
#include "framework/widgets/VelderFonts.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: corvane-artwork <output folder> [preview folder]\n";
        return 2;
    }

    // The JUCE GUI initialiser is created before any Artwork call and lasts until main returns.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::SharedResourcePointer<VelderFonts> fonts; // one font set for every painter
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    const std::pair<const char*, juce::Image> pictures[] = {
        { "Craft_BG.png", Artwork::backdrop() },
        { "stomp_bg.png", Artwork::pedalFace() },
        { "led_off.png", Artwork::led (false) },
        { "led_on.png", Artwork::led (true) },
        { "switch_off.png", Artwork::footswitch (false) },
        { "switch_on.png", Artwork::footswitch (true) },
        { "tc_knob_strip.png", Artwork::knobStrip() },
        { "velder_logo_dark.png", Artwork::wordmark (false) },
        { "velder_logo_bright.png", Artwork::wordmark (true) },
        { "plugin_logo.png", Artwork::pluginPicture() },
    };

    bool ok = true;
    // The write comes before "&& ok", so one failed file does not stop the rest from being
    // written. ok only records whether any failed.
    for (const auto& [name, image] : pictures)
        ok = writePng (image, folder.getChildFile (name)) && ok;

    // The preview folder is optional, and its two files count toward the same exit status.
    if (argc > 2)
    {
        const auto previews = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
        previews.createDirectory();
        ok = writePng (Artwork::facePreview (0.62f, true), previews.getChildFile ("pedal-preview.png")) && ok;
        ok = writePng (Artwork::controlsPreview(), previews.getChildFile ("controls-preview.png")) && ok;
    }

    // The program exits 0 when every file was written, 1 when any failed, and 2 on a usage error.
    return ok ? 0 : 1;
}
