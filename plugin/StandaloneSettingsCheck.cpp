#include "plugin/StandaloneSettingsCheck.h"

#include "framework/app/RegularFile.h"
#include "framework/VelderProductHooks.h"
#include "plugin/StateChunkReader.h"

namespace
{
// JUCE's settings file stores a value held as an element with its single-line writer,
// which writes a null line break for an element that follows text inside another element:
// such mixed content would crash the app at every start. JUCE never writes it.
bool hasElementAfterText (const juce::XmlElement& element)
{
    bool afterText = false;
    for (const auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (child->isTextElement())
            afterText = true;
        else if (afterText || hasElementAfterText (*child))
            return true;
    }
    return false;
}
} // namespace

bool isReadableStandaloneSettingsText (const char* text, size_t numBytes)
{
    if (numBytes > 2 * StateChunkReader::maxChunkBytes || ! StateChunkReader::isAcceptedText (text, numBytes))
        return false;

    // Within the grammar and its limits, JUCE reads the text in linear time.
    const auto xml = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (numBytes)));
    if (xml == nullptr || hasElementAfterText (*xml))
        return false;
    // The state as JUCE's settings file reads it (a child element, text included, before the
    // attribute), and as its plug-in holder decodes it: a value holding a "." is a block.
    for (const auto* value : xml->getChildWithTagNameIterator ("VALUE"))
    {
        if (value->getStringAttribute ("name") != "filterState")
            continue;
        const auto* child = value->getFirstChildElement();
        const auto state = child != nullptr ? child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                            : value->getStringAttribute ("val");
        if (state.containsChar ('.') && ! StateChunkReader::isEncodedBlock (state.toStdString()))
            return false;
    }
    return true;
}

bool isReadableStandaloneSettings (const juce::File& file)
{
    // Only a regular file is opened: a named pipe would block the start until a writer came.
    if (! isRegularFile (file) || file.getSize() > 2 * static_cast<juce::int64> (StateChunkReader::maxChunkBytes))
        return false;

    juce::MemoryBlock text;
    return file.loadFileAsData (text) && isReadableStandaloneSettingsText (static_cast<const char*> (text.getData()), text.getSize());
}
