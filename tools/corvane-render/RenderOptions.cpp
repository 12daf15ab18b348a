/*
 * Turns command-line arguments into RenderOptions, or returns the first problem found as a
 * one-line message. Arguments are read left to right. Each option consumes its value with it, and
 * every value is checked as it is read: parameter ranges, the `on` switch, automation syntax and
 * order, block size and tail length. A repeated plain option overwrites the earlier value.
 * Repeating --automate for the same parameter is an error.
 */
#include "RenderOptions.h"

#include <cmath>
#include <cstdlib>

namespace
{
std::optional<double> parseNumber (const juce::String& text)
{
    const auto utf8 = text.trim().toStdString();
    // The empty case must be caught here: strtod on "" consumes nothing, so end would equal the
    // string's end and "" would pass as 0.
    if (utf8.empty())
        return {};

    char* end = nullptr;
    const auto value = std::strtod (utf8.c_str(), &end);
    // The number must use up the whole trimmed text, so "1.5x" is rejected. Infinities and NaN are
    // rejected too.
    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
        return {};

    return value;
}

// This limit bounds every parameter except `on`: volume, bass and treble all share ±12.
constexpr double parameterLimit = 12.0;

/** Null when the plain value is one the parameter takes, else why not. */
juce::String checkPlainValue (const juce::String& parameterId, double value)
{
    // An empty result means the value is valid; `on` accepts exactly 0.0 or 1.0, so 0.5 is
    // refused.
    if (parameterId == "on")
        return value == 0.0 || value == 1.0 ? juce::String() : "on takes 0 (off) or 1 (on)";
    return std::abs (value) <= parameterLimit ? juce::String() : "the valid range is -12 to 12";
}

/** PARAMETER=TIME:VALUE,TIME:VALUE... */
std::variant<ParameterAutomation, juce::String> parseAutomation (const juce::String& text)
{
    const auto example = " (for example treble=0:-12,1.5:12)";
    // Without "=", this is the whole text, but the check on the next line returns before that is
    // used.
    const auto parameterId = text.upToFirstOccurrenceOf ("=", false, false).trim();
    if (! text.contains ("="))
        return "--automate expects PARAMETER=TIME:VALUE,..., not \"" + text + "\"" + example;
    if (! juce::StringArray { "on", "volume", "bass", "treble" }.contains (parameterId))
        return "--automate: unknown parameter \"" + parameterId + "\": use on, volume, bass or treble";

    ParameterAutomation automation { parameterId, {} };
    // For "treble=0:-12,1.5:12", this yields the steps "0:-12" and "1.5:12", each split at its
    // first colon below.
    for (const auto& stepText : juce::StringArray::fromTokens (text.fromFirstOccurrenceOf ("=", false, false), ",", {}))
    {
        const auto seconds = parseNumber (stepText.upToFirstOccurrenceOf (":", false, false));
        const auto value = parseNumber (stepText.fromFirstOccurrenceOf (":", false, false));
        // A step without a colon parses its time from the whole text and its value from nothing.
        // The explicit contains() check reports that case plainly.
        if (! stepText.contains (":") || ! seconds || ! value || *seconds < 0.0)
            return "--automate " + parameterId + ": \"" + stepText.trim() + "\" is not TIME:VALUE with TIME in seconds from 0" + example;
        // Equal times count as not increasing, so "1:0,1:3" is refused. This keeps valueAt's scan,
        // which stops at the first later step, well defined.
        if (! automation.steps.empty() && *seconds <= automation.steps.back().seconds)
            return "--automate " + parameterId + ": times must increase, but " + stepText.trim() + " follows " + juce::String (automation.steps.back().seconds) + " s";
        if (const auto error = checkPlainValue (parameterId, *value); error.isNotEmpty())
            return "--automate " + parameterId + ": " + stepText.trim() + " is out of range: " + error;

        // The range check ran on the double, so the narrowing to float cannot push a value past
        // ±12.
        automation.steps.push_back ({ *seconds, static_cast<float> (*value) });
    }
    // This catches text such as "treble=", which has nothing after the "=".
    if (automation.steps.empty())
        return "--automate " + parameterId + ": no steps given" + example;
    return automation;
}

juce::File fileFromArgument (const juce::String& path)
{
    // A relative path is resolved against the working directory at parse time, so later
    // comparisons between files see full paths.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
} // namespace

juce::String renderUsage()
{
    return "usage: corvane-render [options] [-i INPUT] -o OUTPUT\n"
           "\n"
           "Renders a WAV or AIFF file (mono or stereo, 8000 to 384000 Hz) through Corvane into a\n"
           "WAV file at the input's sample rate. Without -i it renders a built-in demo riff.\n"
           "\n"
           "  -i, --input FILE      input audio file (WAV, RF64, AIFF or AIFF-C, mono or stereo;\n"
           "                        1- to 32-bit integer, 32- or 64-bit float samples)\n"
           "  -o, --output FILE     output WAV file (never the input or a state file); through a\n"
           "                        symbolic link, the file it leads to is replaced; devices and\n"
           "                        pipes such as /dev/null are written through, and /dev/stdout\n"
           "                        on the descriptor given (so >> appends)\n"
           "  --volume DB           Volume (drive), -12 to 12 (default -3.4)\n"
           "  --bass DB             Bass shelf gain, -12 to 12 (default -4.2)\n"
           "  --treble DB           Treble shelf gain, -12 to 12 (default 0.8)\n"
           "  --off                 switch the pedal off (bypass: the output holds the input's samples)\n"
           "  --state FILE          load a state chunk saved by the plug-in or --save-state\n"
           "  --save-state FILE     save the plug-in's state after rendering (a regular file, never\n"
           "                        the input, the output or the --state file)\n"
           "  --automate PARAMETER=TIME:VALUE,...\n"
           "                        set on, volume, bass or treble to VALUE from TIME seconds on, as\n"
           "                        host automation does: each block runs with the value in force at\n"
           "                        its first sample; on takes 0 or 1 (repeat for more parameters)\n"
           "  --block-size N        samples per processing block, 1 to 65536 (default 512)\n"
           "  --tail SECONDS        silence rendered after the input, 0 to 60 (default 0.5)\n"
           "  --float               write 32-bit float samples instead of 24-bit integers\n"
           "                        (16- and 24-bit input samples keep their exact values in both)\n"
           "  -h, --help            show this help\n"
           "\n"
           "Parameter options are applied after --state, automation steps from their times on.\n"
           "A file problem exits with 1, a bad argument with 2, each with one line on stderr;\n"
           "nothing is written unless the whole render (and --save-state) succeeded.\n"
           "Stopped (Ctrl-C, SIGTERM, SIGHUP), it removes its temporary files and leaves every\n"
           "file as it was. The output and the state are renamed into place one right after the\n"
           "other, a stop waiting until both are: a stop never leaves one new and the other old\n"
           "(SIGKILL or a crash in that instant can). Output written through to a device or\n"
           "standard output goes out first: stopped after that, the state is not saved.\n";
}

std::variant<RenderOptions, juce::String> parseRenderOptions (const juce::StringArray& args)
{
    RenderOptions options;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        // The index is advanced past the value, so the outer loop does not read the value again as
        // an option. A missing final value gives nullopt.
        auto takeValue = [&]() -> std::optional<juce::String> {
            if (i + 1 >= args.size())
                return {};
            return args[++i];
        };

        auto takeParameter = [&] (std::optional<float>& target) -> juce::String {
            const auto text = takeValue();
            if (! text)
                return arg + " needs a value between -12 and 12";

            const auto value = parseNumber (*text);
            if (! value)
                return arg + " expects a number between -12 and 12, not \"" + *text + "\"";
            // Dropping the leading "--" turns "--volume" into "volume", the same id that
            // automation passes to checkPlainValue.
            if (const auto error = checkPlainValue (arg.substring (2), *value); error.isNotEmpty())
                return arg + " " + *text + " is out of range: " + error;

            target = static_cast<float> (*value);
            return {};
        };

        auto takeFile = [&] (juce::File& target) -> juce::String {
            const auto text = takeValue();
            if (! text || text->isEmpty())
                return arg + " needs a file name";
            // A trailing separator names a directory, which the file name would silently drop.
            if (text->endsWithChar ('/') || text->endsWithChar (juce::File::getSeparatorChar()))
                return arg + " " + *text + " names a directory: give a file name";

            target = fileFromArgument (*text);
            return {};
        };

        // The takeFile and takeParameter branches report through error, which is checked after the
        // chain. All other branches return their message directly.
        juce::String error;

        if (arg == "-h" || arg == "--help")
            options.showHelp = true;
        else if (arg == "-i" || arg == "--input")
            error = takeFile (options.input);
        else if (arg == "-o" || arg == "--output")
            error = takeFile (options.output);
        else if (arg == "--state")
            error = takeFile (options.stateToLoad);
        else if (arg == "--save-state")
            error = takeFile (options.stateToSave);
        else if (arg == "--volume")
            error = takeParameter (options.volume);
        else if (arg == "--bass")
            error = takeParameter (options.bass);
        else if (arg == "--treble")
            error = takeParameter (options.treble);
        else if (arg == "--automate")
        {
            const auto text = takeValue();
            if (! text)
                return "--automate needs PARAMETER=TIME:VALUE,... (for example treble=0:-12,1.5:12)";

            auto parsed = parseAutomation (*text);
            // Any automation error ends parsing at once, with parseAutomation's message unchanged.
            if (auto* message = std::get_if<juce::String> (&parsed))
                return *message;

            auto& automation = std::get<ParameterAutomation> (parsed);
            // Each parameter may be automated once, so all of its steps stay in one increasing
            // list.
            for (const auto& earlier : options.automation)
                if (earlier.parameterId == automation.parameterId)
                    return "--automate " + automation.parameterId + " is given twice: list all its steps in one option";
            options.automation.push_back (std::move (automation));
        }
        else if (arg == "--off")
            options.switchOff = true;
        else if (arg == "--float")
            options.floatOutput = true;
        else if (arg == "--block-size")
        {
            const auto text = takeValue();
            const auto value = text ? parseNumber (*text) : std::nullopt;
            // The value must be a whole number: "512.5" fails, while "1e3" parses as 1000 and
            // passes.
            if (! value || *value < 1.0 || *value > 65536.0 || std::floor (*value) != *value)
                return "--block-size expects a whole number from 1 to 65536";
            options.blockSize = static_cast<int> (*value);
        }
        else if (arg == "--tail")
        {
            const auto text = takeValue();
            const auto value = text ? parseNumber (*text) : std::nullopt;
            // A tail of 0 is allowed, and then the render ends with the input.
            if (! value || *value < 0.0 || *value > 60.0)
                return "--tail expects a number of seconds from 0 to 60";
            options.tailSeconds = *value;
        }
        else
            return "unknown argument \"" + arg + "\" (see --help)";

        if (error.isNotEmpty())
            return error;
    }

    // Only the output is required; -i may be left out, and help skips this check so it works with
    // no other arguments.
    if (! options.showHelp && options.output == juce::File())
        return "no output file given: use -o OUTPUT (see --help)";

    return options;
}
