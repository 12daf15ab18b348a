/*
 * One readout box serves several sibling knobs. follow registers it as each knob's slider and
 * mouse listener. Gestures and hovers call show, which moves the box beside that knob and
 * refreshes its text; the timer or the mouse leaving the knob calls hide. The dragging flag stops
 * hover and timer events from hiding the box during a gesture.
 */
#include "framework/widgets/VelderValueReadout.h"

VelderValueReadout::VelderValueReadout()
{
    setInterceptsMouseClicks (false, false);
    // The knob itself reports its value to screen readers.
    setAccessible (false);
}

VelderValueReadout::~VelderValueReadout()
{
    // A SafePointer to a knob already deleted reads as null and is skipped; every other knob drops
    // both listeners, so none calls a destroyed readout.
    for (auto& k : followed)
    {
        if (k != nullptr)
        {
            k->removeListener (this);
            k->removeMouseListener (this);
        }
    }
}

void VelderValueReadout::follow (juce::Slider& knobToFollow)
{
    followed.emplace_back (&knobToFollow);
    knobToFollow.addListener (this);
    knobToFollow.addMouseListener (this, false);
}

void VelderValueReadout::show (juce::Slider& knobToShow)
{
    knob = &knobToShow;
    // For example, a knob 80 px wide centred at (200, 100) with the default area gives a box at
    // (245.6, 117.6), 60 by 16 px.
    const auto size = static_cast<float> (knobToShow.getWidth());
    const auto centre = knobToShow.getBounds().toFloat().getCentre();
    const auto area = areaAroundKnob * size;
    setBoundsFloat (centre.x + area.getX(), centre.y + area.getY(), area.getWidth(), area.getHeight());
    updateText();
    setVisible (true);
}

void VelderValueReadout::hide()
{
    stopTimer();
    setVisible (false);
}

void VelderValueReadout::updateText()
{
    if (knob == nullptr)
        return;
    const auto newText = knob->getTextFromValue (knob->getValue());
    // Repaints only when the formatted text changes.
    if (newText != shownText)
    {
        shownText = newText;
        repaint();
    }
}

juce::Slider* VelderValueReadout::knobOf (const juce::MouseEvent& e) const
{
    for (const auto& k : followed)
        if (k != nullptr && e.eventComponent == k.getComponent())
            return k.getComponent();
    return nullptr;
}

void VelderValueReadout::sliderValueChanged (juce::Slider* changed)
{
    if (isVisible() && changed == knob.getComponent())
        updateText();
}

// Drags, key turns and wheel turns all arrive as gestures.
void VelderValueReadout::sliderDragStarted (juce::Slider* started)
{
    dragging = true;
    stopTimer();
    show (*started);
}

void VelderValueReadout::sliderDragEnded (juce::Slider* ended)
{
    dragging = false;
    // The value stays up a moment after a key turn, or while the mouse rests on the knob.
    if (ended->isMouseOver() || ended->hasKeyboardFocus (false))
        startTimer (hoverTimeoutMs);
    else
        hide();
}

void VelderValueReadout::mouseEnter (const juce::MouseEvent& e)
{
    // Entering another knob during a gesture does nothing, so the box stays by the dragged knob.
    if (auto* entered = knobOf (e); entered != nullptr && ! dragging)
    {
        show (*entered);
        startTimer (hoverTimeoutMs);
    }
}

void VelderValueReadout::mouseMove (const juce::MouseEvent& e)
{
    if (isVisible() && knobOf (e) == knob.getComponent() && ! dragging)
        startTimer (hoverTimeoutMs);
}

void VelderValueReadout::mouseExit (const juce::MouseEvent& e)
{
    if (knobOf (e) == knob.getComponent() && ! dragging)
        hide();
}

void VelderValueReadout::timerCallback()
{
    if (! dragging)
        hide();
}

void VelderValueReadout::paint (juce::Graphics& g)
{
    // The box is inset one pixel so its outline fits. With a 16 px box, the inner height is 14 px,
    // the corners are 3.5 px and the text is 8.68 px.
    const auto box = localFloatBounds.reduced (1.0f);
    const auto h = box.getHeight();
    g.setColour (colours->background3.withAlpha (0.85f));
    g.fillRoundedRectangle (box, 0.25f * h);
    g.setColour (colours->control1);
    g.drawRoundedRectangle (box, 0.25f * h, 1.0f);
    g.setColour (colours->text1);
    g.setFont (fonts->mediumKerned5.withHeight (0.62f * h));
    g.drawFittedText (shownText, box.toNearestInt(), juce::Justification::centred, 1, 0.8f);
}
