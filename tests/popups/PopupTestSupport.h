#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
    // JUCE's own message-loop step; tests call it to deliver posted messages such as a
    // text box's change notification.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Delivers every message waiting on the message thread. */
inline void deliverPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true)) {}
}

/** Paints a component alone into an ARGB image of its own size, on a transparent ground. */
inline juce::Image paintAlone (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}
