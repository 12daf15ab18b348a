// Feeds arbitrary text to the stand-alone app's settings check, as the app's settings file.
// A text the check accepts is then read as the app reads it at start: JUCE's settings file,
// the audio set-up it holds as XML, and the plug-in's state decoded by JUCE's plug-in holder
// and restored. None of that may allocate beyond the largest state or fail to end.
#include "plugin/StandaloneSettingsCheck.h"
#include "plugin/StateChunkReader.h"
#include "tests/fuzz/FuzzedProcessor.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

void fuzzStandaloneSettings (const std::uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*> (data);
    if (! isReadableStandaloneSettingsText (text, size))
        return;

    // As juce::PropertiesFile::loadAsXml reads its file.
    juce::PropertySet settings;
    if (auto xml = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (size))))
        for (const auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (const auto name = value->getStringAttribute ("name"); name.isNotEmpty())
                settings.setValue (name, value->getFirstChildElement() != nullptr ? value->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) : value->getStringAttribute ("val"));

    // As juce::StandalonePluginHolder reads them.
    juce::ignoreUnused (settings.getXmlValue ("audioSetup"));
    juce::MemoryBlock state;
    if (state.fromBase64Encoding (settings.getValue ("filterState")) && state.getSize() > 0)
    {
        if (state.getSize() > StateChunkReader::maxChunkBytes)
            FuzzedProcessor::fail ("accepted settings", "a state of " + juce::String (state.getSize()) + " bytes");
        FuzzedProcessor::get().processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        FuzzedProcessor::get().checkParameters ("accepted settings");
    }
}
