// The LV2 bundle's metadata as LV2's own tools read it: the schema validator, and the
// plug-in list and description that lilv-based hosts build from it.
#include "tests/host/HostedPlugin.h"

namespace
{
juce::File lv2Bundle()
{
    return juce::File (CORVANE_LV2_BUNDLE);
}

juce::String run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return "cannot start " + command[0];
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return output;
}

// lilv tools with the built bundle's folder as the only LV2 path, so installed copies
// of the plug-in cannot answer in its place.
juce::String runWithBundleOnPath (juce::StringArray command)
{
    command.insert (0, "LV2_PATH=" + lv2Bundle().getParentDirectory().getFullPathName());
    command.insert (0, "env");
    return run (command);
}

/** Each validator error as "message | subject predicate object", blank nodes as "_". */
std::set<juce::String> validatorErrors (const juce::String& output)
{
    std::set<juce::String> errors;
    juce::String message;
    juce::StringArray triple;
    const auto flush = [&]
    {
        if (message.isNotEmpty())
            errors.insert (message + " | " + triple.joinIntoString (" "));
        message = {};
        triple.clear();
    };

    for (const auto& line : juce::StringArray::fromLines (output))
    {
        if (line.startsWith ("error: "))
        {
            flush();
            message = line.fromFirstOccurrenceOf ("error: ", false, false);
        }
        else if (message.isNotEmpty() && line.startsWith (" ") && line.trim().isNotEmpty())
        {
            const auto term = line.trim();
            const auto isBlankNode = term.startsWithChar ('b') && term.substring (1).containsOnly ("0123456789");
            triple.add (isBlankNode ? "_" : term);
        }
        else if (! line.startsWith (" ") && line.trim().isNotEmpty())
        {
            flush();
        }
    }
    flush();
    return errors;
}

TEST (Lv2Bundle, PassesTheValidatorExceptForJuceGeneratorFindings)
{
    juce::StringArray command { "lv2_validate" };
    for (const auto& file : lv2Bundle().findChildFiles (juce::File::findFiles, false, "*.ttl"))
        command.add (file.getFullPathName());
    ASSERT_GE (command.size(), 3) << "no metadata in " << lv2Bundle().getFullPathName();

    const auto output = run (command);
    ASSERT_TRUE (output.contains ("restrictions")) << output; // the validator did run

    // JUCE 7.0.5's LV2 wrapper writes these terms itself; hosts load the bundle regardless.
    // Anything else is a fault in our own metadata.
    const std::set<juce::String> knownJuceFindings {
        "Subject not in domain <http://usefulinc.com/ns/doap#Project> | " + corvaneLv2Uri + " http://usefulinc.com/ns/doap#maintainer _",
        "Subject not in domain <http://usefulinc.com/ns/doap#Project> | " + corvaneLv2Uri + " http://usefulinc.com/ns/doap#release _",
        "Object not in range <http://lv2plug.in/ns/lv2core#ExtensionData> | " + corvaneLv2Uri + ":UI http://lv2plug.in/ns/lv2core#extensionData http://lv2plug.in/ns/extensions/ui#noUserResize",
        "Object not in range <http://lv2plug.in/ns/lv2core#Feature> | " + corvaneLv2Uri + ":UI http://lv2plug.in/ns/lv2core#optionalFeature http://lv2plug.in/ns/ext/options#interface",
        "Subject not in domain <http://lv2plug.in/ns/lv2core#Port> | " + corvaneLv2Uri + ":on http://lv2plug.in/ns/lv2core#portProperty http://lv2plug.in/ns/lv2core#enumeration",
        "Subject not in domain <http://lv2plug.in/ns/lv2core#Port> | " + corvaneLv2Uri + ":on http://lv2plug.in/ns/lv2core#portProperty http://lv2plug.in/ns/lv2core#toggled",
        "Use of undefined property | _ " + corvaneLv2Uri + ":Program 0",
        "Property <" + corvaneLv2Uri + ":Program> has no label | _ " + corvaneLv2Uri + ":Program 0",
    };

    for (const auto& error : validatorErrors (output))
        EXPECT_TRUE (knownJuceFindings.count (error) == 1) << "new validator error: " << error;
}

TEST (Lv2Bundle, IsListedAndDescribedUnderItsUri)
{
    EXPECT_EQ (runWithBundleOnPath ({ "lv2ls" }).trim(), corvaneLv2Uri);

    const auto info = runWithBundleOnPath ({ "lv2info", corvaneLv2Uri });
    const auto field = [&] (const juce::String& name)
    {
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
}
} // namespace
