#include "framework/settings/VelderListBox.h"

void VelderListBox::paint (juce::Graphics& g)
{
    // juce::ListBox fills its rows on its first paint; this paint replaces that one.
    if (! contentInitialised)
    {
        contentInitialised = true;
        updateContent();
    }

    g.fillAll (colours->background3);

    const auto b = localFloatBounds;
    const auto k = chamferSize;

    juce::Path field;
    field.startNewSubPath (b.getX() + k, b.getY());
    field.lineTo (b.getRight(), b.getY());
    field.lineTo (b.getRight(), b.getBottom() - k);
    field.lineTo (b.getRight() - k, b.getBottom());
    field.lineTo (b.getX(), b.getBottom());
    field.lineTo (b.getX(), b.getY() + k);
    field.closeSubPath();

    g.setColour (colours->field);
    g.fillPath (field);
}

void VelderListBox::colourChanged()
{
    FloatPrecisionListBox::colourChanged();

    // An opaque background colour makes juce::ListBox fill its viewport, which would hide
    // the chamfered field and the empty-list message painted beneath the rows.
    getViewport()->setOpaque (false);
}

juce::String VelderListBox::lastWordOf (const juce::String& name)
{
    return name.fromLastOccurrenceOf (" ", false, false);
}
