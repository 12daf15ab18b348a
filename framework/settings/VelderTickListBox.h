#pragma once

#include "framework/settings/VelderListBox.h"

/** A settings list whose rows each carry a tick box: a click on the tick box, a
    double-click or the return key switches the row's entry on or off; an empty list says
    so in its top half. */
class VelderTickListBox : public VelderListBox
    , public juce::ListBoxModel
{
public:
    explicit VelderTickListBox (const juce::String& noItemsText);

    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;
    void paint (juce::Graphics&) override;

protected:
    /** Switches the row's entry on or off. */
    virtual void flipEnablement (int row) = 0;

    /** The row's tick box, left of the list's row height, three quarters of the row high. */
    void drawTickBox (juce::Graphics&, float height, bool ticked);

    const juce::String noItemsMessage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderTickListBox)
};
