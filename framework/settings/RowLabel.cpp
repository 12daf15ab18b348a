#include "framework/settings/RowLabel.h"

#include "framework/widgets/FontCompat.h"

namespace RowLabel
{
std::unique_ptr<juce::Label> make (juce::Component& owner, const juce::String& name, const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (name, text);
    label->setJustificationType (juce::Justification::centredRight);
    owner.addAndMakeVisible (label.get());
    return label;
}

juce::Font fontForRows (const juce::Font& font, float width)
{
    // Every text a row label of the settings can show.
    const juce::StringArray texts { TRANS ("Mute:"), TRANS ("Audio device type:"), TRANS ("Input:"), TRANS ("Output:"),
                                    TRANS ("Device:"), TRANS ("Input channels:"), TRANS ("Output channels:"),
                                    TRANS ("Sample rate:"), TRANS ("Audio buffer size:"), TRANS ("Active MIDI inputs:"),
                                    TRANS ("MIDI Output:") };

    const juce::Label plain;
    const auto room = width - static_cast<float> (plain.getBorderSize().getLeftAndRight());
    auto widest = 0.0f;
    for (const auto& text : texts)
        widest = juce::jmax (widest, FontCompat::stringWidth (font, text));

    if (room <= 0.0f || widest <= room)
        return font;

    // Every label narrowed alike (JUCE would narrow only the long ones), down to JUCE's
    // narrowest; below that the text gets smaller. A little under the exact fit, as glyph
    // positions are rounded when drawn.
    const auto narrowest = juce::Font::getDefaultMinimumHorizontalScaleFactor();
    const auto scale = 0.97f * room / widest;
    if (scale >= narrowest)
        return font.withHorizontalScale (scale);

    return font.withHeight (font.getHeight() * scale / narrowest).withHorizontalScale (narrowest);
}
} // namespace RowLabel
