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

/** A list box's model; JUCE 7.0.6 renamed getModel, deprecating the old name. */
inline juce::ListBoxModel& modelOf (const juce::ListBox& list)
{
#if JUCE_MAJOR_VERSION * 10000 + JUCE_MINOR_VERSION * 100 + JUCE_BUILDNUMBER >= 70006
    return *list.getListBoxModel();
#else
    return *list.getModel();
#endif
}

/** What a list box's rows show, as its model names them. */
inline juce::StringArray rowNames (juce::ListBox& list)
{
    juce::StringArray names;
    for (int row = 0; row < modelOf (list).getNumRows(); ++row)
        names.add (modelOf (list).getNameForRow (row));
    return names;
}
