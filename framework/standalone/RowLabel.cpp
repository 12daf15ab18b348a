/*
 * Creates right-aligned labels owned by the caller, and shrinks a font's height until a label's
 * text fits the label's width.
 */
#include "framework/standalone/RowLabel.h"

#include "framework/gui/FontCompat.h"

namespace RowLabel
{
std::unique_ptr<juce::Label> make (juce::Component& owner, const juce::String& name, const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (name, text);
    label->setJustificationType (juce::Justification::centredRight);
    owner.addAndMakeVisible (label.get());
    return label;
}

void setFontToFit (juce::Label& label, const juce::Font& font)
{
    const auto textWidth = FontCompat::stringWidth (font, label.getText());
    const auto room = static_cast<float> (label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth());
    const auto minimumScale = label.getMinimumHorizontalScale() > 0.0f ? label.getMinimumHorizontalScale()
                                                                       : juce::Font::getDefaultMinimumHorizontalScaleFactor();
    // The label may squeeze its text horizontally down to this scale before the height has to
    // shrink.
    const auto narrowestWidth = minimumScale * textWidth;

    // With no room, the font is kept as it is. Otherwise, text 200 wide at scale 0.7 in 100 px of
    // room gets height × 0.97 × 100 / 140.
    if (room <= 0.0f || narrowestWidth <= room)
    {
        label.setFont (font);
        return;
    }

    // A little under the exact fit, as glyph positions are rounded when drawn.
    label.setFont (font.withHeight (0.97f * font.getHeight() * room / narrowestWidth));
}
} // namespace RowLabel
