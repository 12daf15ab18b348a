#pragma once

#include "tests/support/SystemMessageQueue.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Delivers every message waiting on the message thread. */
inline void deliverPendingMessages()
{
    while (dispatchNextSystemMessage())
    {}
}

/** Paints a component alone into an ARGB image of its own size, on a transparent ground. */
inline juce::Image paintAlone (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}
