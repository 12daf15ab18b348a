#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows a component in its own window on the (virtual) X display and sends it mouse
    events through its window peer, as the windowing system would: JUCE's own mouse
    tracking turns them into presses, drags, releases and double-clicks. */
class MouseDriver
{
public:
    explicit MouseDriver (juce::Component& windowContent) : window (windowContent)
    {
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~MouseDriver() { window.removeFromDesktop(); }

    /** A position in the window, from a point of one of its descendants. */
    juce::Point<float> centreOf (juce::Component& target) const
    {
        return window.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    }

    void press (juce::Point<float> at, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        send (at, buttons);
    }

    void moveTo (juce::Point<float> at, juce::ModifierKeys buttons = {}) { send (at, buttons); }

    void release (juce::Point<float> at) { send (at, {}); }

    void click (juce::Point<float> at, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        press (at, buttons);
        release (at);
        pause();
    }

    void doubleClick (juce::Point<float> at)
    {
        press (at);
        release (at);
        press (at);
        release (at);
        pause();
    }

    void drag (juce::Point<float> from, juce::Point<float> to,
               juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        press (from, buttons);
        for (int step = 1; step <= 10; ++step)
            moveTo (from + (to - from) * (static_cast<float> (step) / 10.0f), buttons);
        release (to);
        pause();
    }

    void wheel (juce::Point<float> at, float deltaY)
    {
        time += 20;
        juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
        window.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, time, details);
    }

    /** Lets enough time pass that the next press does not count as a double-click. */
    void pause() { time += 2000; }

private:
    void send (juce::Point<float> at, juce::ModifierKeys buttons)
    {
        time += 20;
        // JUCE reads the keyboard's modifiers from what the windowing system last told it.
        juce::ModifierKeys::currentModifiers = buttons.withoutMouseButtons();
        auto* peer = window.getPeer();
        jassert (peer != nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                juce::MouseInputSource::defaultPressure, 0.0f, time);
    }

    juce::Component& window;
    juce::int64 time = juce::Time::currentTimeMillis();
};
