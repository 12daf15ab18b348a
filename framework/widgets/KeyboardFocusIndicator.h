#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The component property that marks a focus change as made from the keyboard. */
inline const juce::Identifier& keyboardFocusPropertyName()
{
    static const juce::Identifier name ("focusFromKeyboard");
    return name;
}

/** A control that draws its keyboard focus only when the focus came from the keyboard. */
struct KeyboardFocusIndicator
{
    virtual ~KeyboardFocusIndicator() = default;

    /** True while the control has the keyboard focus and it came from the keyboard. */
    virtual bool isKeyboardFocusVisible() const = 0;

    /** Whether the keyboard focus is on a control inside a component and came from the
        keyboard. */
    static bool isKeyboardFocusVisibleIn (const juce::Component& component)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        auto* indicator = dynamic_cast<KeyboardFocusIndicator*> (focused);
        return indicator != nullptr && (focused == &component || component.isParentOf (focused)) && indicator->isKeyboardFocusVisible();
    }
};

/** Marks a component so that the keyboard focus it is about to be given counts as coming
    from the keyboard: for code that moves the focus on a key press. */
inline void grabKeyboardFocusFromKeyboard (juce::Component& component)
{
    component.getProperties().set (keyboardFocusPropertyName(), true);
    // Already focused (a popup brought to the front takes the focus for its first
    // control): tell it again, now as a keyboard focus.
    if (component.hasKeyboardFocus (false) && dynamic_cast<KeyboardFocusIndicator*> (&component) != nullptr)
        component.focusGained (juce::Component::focusChangedByTabKey);
    else
        component.grabKeyboardFocus();
}
