/*
 * Gives each row of a settings list a tick box at its left. Clicks, double-clicks and the return
 * key go to the subclass's flipEnablement, which switches the row's entry on or off.
 */
#include "framework/settings/VelderTickListBox.h"

VelderTickListBox::VelderTickListBox (const juce::String& noItemsText) : noItemsMessage (noItemsText)
{
    // The subclass sets itself as the model once it is built: the list asks the model for
    // its rows straight away.
    setOutlineThickness (1);
}

void VelderTickListBox::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    selectRow (row);

    // Only a click within the first row-height pixels, where drawTickBox puts the box, flips the
    // entry; a click elsewhere only selects the row.
    if (e.x < getRowHeight())
        flipEnablement (row);
}

void VelderTickListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    flipEnablement (row);
}

void VelderTickListBox::returnKeyPressed (int row)
{
    flipEnablement (row);
}

void VelderTickListBox::paint (juce::Graphics& g)
{
    VelderListBox::paint (g);

    if (getNumRows() == 0)
    {
        g.setColour (juce::Colours::grey);
        g.setFont (0.5f * (float) getRowHeight());
        g.drawText (noItemsMessage, 0, 0, getWidth(), getHeight() / 2, juce::Justification::centred, true);
    }
}

void VelderTickListBox::drawTickBox (juce::Graphics& g, float height, bool ticked)
{
    const auto tickX = (float) getRowHeight();
    const auto tickW = 0.75f * height;

    // The box ends at x = row height and is vertically centred; it is always drawn as hovered and
    // not pressed.
    getLookAndFeel().drawTickBox (g, *this, tickX - tickW, (height - tickW) * 0.5f, tickW, tickW,
                                  ticked, true, true, false);
}
