// The LV2 bundle's metadata as LV2's own tools read it: the schema validator, and the
// plug-in list and description that lilv-based hosts build from it.
#include "tests/host/HostedPlugin.h"
#include "tests/support/ChildProcessRun.h"

namespace
{
juce::File lv2Bundle()
{
    return juce::File (CORVANE_LV2_BUNDLE);
}

juce::String run (const juce::StringArray& command) { return corvane::test::runProgram (command).output; }

// lilv tools with the built bundle's folder as the only LV2 path, so installed copies
// of the plug-in cannot answer in its place.
juce::String runWithBundleOnPath (juce::StringArray command)
{
    command.insert (0, "LV2_PATH=" + lv2Bundle().getParentDirectory().getFullPathName());
    command.insert (0, "env");
    return run (command);
}

/** The validator's error and warning messages with the statement each names, one per line. */
juce::String validatorFindings (const juce::String& output)
{
    juce::StringArray findings;
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        if (line.startsWith ("error: ") || line.startsWith ("warning: "))
            findings.add (line);
        else if (! findings.isEmpty() && line.startsWith (" ") && line.trim().isNotEmpty())
            findings.getReference (findings.size() - 1) << " | " << line.trim();
    }
    return findings.joinIntoString ("\n");
}

/** The bundle's statements as N-Triples, one per line, as sordi writes them. */
juce::String bundleTriples()
{
    juce::String triples;
    for (const auto& file : lv2Bundle().findChildFiles (juce::File::findFiles, false, "*.ttl"))
        triples << run ({ "sordi", file.getFullPathName() });
    return triples;
}

TEST (Lv2Bundle, PassesTheValidatorWithoutErrorsOrWarnings)
{
    juce::StringArray command { "lv2_validate" };
    for (const auto& file : lv2Bundle().findChildFiles (juce::File::findFiles, false, "*.ttl"))
        command.add (file.getFullPathName());
    ASSERT_GE (command.size(), 3) << "no metadata in " << lv2Bundle().getFullPathName();

    const auto output = run (command);
    ASSERT_TRUE (output.contains ("restrictions")) << output; // the validator did run
    EXPECT_TRUE (output.contains ("Found 0 errors")) << output;
    EXPECT_EQ (validatorFindings (output), juce::String()) << output;
}

TEST (Lv2Bundle, IsADistortionWithOnAsASwitchAndTheKnobsAsNumbers)
{
    // A patch parameter is a switch to hosts by its range (Ardour and JUCE's host show
    // atom:Bool as one); port properties are not allowed on it.
    const auto triples = bundleTriples();
    const auto parameter = "<" + corvaneLv2Uri + ":on> ";
    EXPECT_TRUE (triples.contains (parameter + "<http://www.w3.org/2000/01/rdf-schema#range> <http://lv2plug.in/ns/ext/atom#Bool> .")) << triples;
    EXPECT_FALSE (triples.contains (parameter + "<http://lv2plug.in/ns/lv2core#portProperty>"));
    for (const auto* other : { "treble", "bass", "volume" })
        EXPECT_TRUE (triples.contains ("<" + corvaneLv2Uri + ":" + other + "> <http://www.w3.org/2000/01/rdf-schema#range> <http://lv2plug.in/ns/ext/atom#Float> .")) << other;

    // Hosts file it with the other distortion plug-ins, as the VST3 category does.
    EXPECT_TRUE (triples.contains ("<" + corvaneLv2Uri + "> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://lv2plug.in/ns/lv2core#DistortionPlugin> ."));
}

TEST (Lv2Bundle, IsListedAndDescribedUnderItsUri)
{
    EXPECT_EQ (runWithBundleOnPath ({ "lv2ls" }).trim(), corvaneLv2Uri);

    const auto info = runWithBundleOnPath ({ "lv2info", corvaneLv2Uri });
    const auto field = [&] (const juce::String& name) {
        for (const auto& line : juce::StringArray::fromLines (info))
            if (line.trim().startsWith (name + ":"))
                return line.fromFirstOccurrenceOf (":", false, false).trim();
        return juce::String();
    };

    EXPECT_EQ (field ("Name"), "Corvane") << info;
    EXPECT_EQ (field ("Author"), "Velder DSP");
    EXPECT_EQ (juce::URL (field ("Binary")).getLocalFile().getParentDirectory(), lv2Bundle());
    EXPECT_TRUE (info.contains ("http://lv2plug.in/ns/lv2core#hardRTCapable"));
    EXPECT_TRUE (info.contains ("http://lv2plug.in/ns/ext/state#interface"));

    // Hosts list its one preset by name, and show no e-mail address (an empty one
    // resolved to the bundle's own metadata file).
    const auto presets = info.fromFirstOccurrenceOf ("Presets:", false, false).upToFirstOccurrenceOf ("\n\n", false, false);
    EXPECT_EQ (juce::StringArray::fromLines (presets.trim()), juce::StringArray { "Default" }) << info;
    EXPECT_FALSE (info.contains ("Author Email")) << info;
}
} // namespace
