#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The texts of a combo box's items, in order. */
inline juce::StringArray itemTexts (const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));
    return texts;
}

/** What a list box's rows show, as its model names them. */
inline juce::StringArray rowNames (juce::ListBox& list)
{
    juce::StringArray names;
    for (int row = 0; row < list.getModel()->getNumRows(); ++row)
        names.add (list.getModel()->getNameForRow (row));
    return names;
}
