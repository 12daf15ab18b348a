// Feeds arbitrary text to the parameters' text parsers, as a host's generic editor
// does when a user types a value. The first byte picks the parameter.
#include "tests/fuzz/FuzzedProcessor.h"

#include <cstdint>

void fuzzParameterText (const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return;

    auto& fuzzed = FuzzedProcessor::get();
    const auto& parameters = fuzzed.processor.getParameters();
    auto* parameter = parameters[data[0] % parameters.size()];

    const auto* text = reinterpret_cast<const char*> (data + 1);
    if (! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (size - 1)))
        return; // hosts hand over valid text
    const auto typed = juce::String::fromUTF8 (text, static_cast<int> (size - 1));

    const auto value = parameter->getValueForText (typed);
    if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
        FuzzedProcessor::fail ("parsed text", "\"" + typed + "\" gives the normalised value " + juce::String (value));

    parameter->setValueNotifyingHost (value);
    fuzzed.checkParameters ("parsed text");

    // The host's text for the value reads back as the same value.
    const auto shown = parameter->getText (parameter->getValue(), 1024);
    if (parameter->getValueForText (shown) != parameter->getValue())
        FuzzedProcessor::fail ("parsed text", "\"" + shown + "\" does not read back as the value it shows");

    fuzzed.checkAudio ("parsed text");
}
