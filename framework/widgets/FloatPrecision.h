#pragma once

#include "framework/widgets/KeyboardFocusIndicator.h"
#include "framework/widgets/VelderColors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>
#include <type_traits>

/** Gives a JUCE component a sub-pixel rectangle. Proportional layouts place pictures with
    setBoundsFloat instead of rounding every edge to whole pixels: the integer bounds enclose
    the requested rectangle and the component keeps where that rectangle lies inside them. */
template <typename ComponentType>
class FloatPrecision : public ComponentType
{
public:
    using ComponentType::ComponentType;

    /** Places the component at a float rectangle given by its top-left corner, then lays
        its children out again even when the integer bounds did not change. */
    void setBoundsFloat (float x, float y, float w, float h)
    {
        const auto ix = static_cast<int> (std::floor (x));
        const auto iy = static_cast<int> (std::floor (y));
        const auto ir = static_cast<int> (std::ceil (x + w));
        const auto ib = static_cast<int> (std::ceil (y + h));
        const auto fx = juce::jlimit (-1.0f, 1.0f, x - static_cast<float> (ix));
        const auto fy = juce::jlimit (-1.0f, 1.0f, y - static_cast<float> (iy));

        floatBounds = localFloatBounds = { fx, fy, w, h };
        floatCentre = { fx + w / 2.0f, fy + h / 2.0f };

        this->setBounds (ix, iy, ir - ix, ib - iy);
        this->resized();
    }

    /** Places the component at a float rectangle given by its centre. */
    void setBoundsFloatCentred (float cx, float cy, float w, float h)
    {
        setBoundsFloat (cx - w / 2.0f, cy - h / 2.0f, w, h);
    }

    /** The requested rectangle in local coordinates: x and y are its offset inside the
        integer bounds, width and height the requested float size. Both hold the same. */
    juce::Rectangle<float> floatBounds;
    juce::Rectangle<float> localFloatBounds;
    juce::Point<float> floatCentre;
};

/** A float-placed control on which the right mouse button never presses, toggles, drags or
    resets anything: releasing it only runs onRightClick.

    It draws a focus ring only while its keyboard focus came from the keyboard (Tab, or a
    key it used), never after a click; buttons also take Space like Return. */
template <typename ComponentType>
class FloatPrecisionRightClickable : public FloatPrecision<ComponentType>
    , public KeyboardFocusIndicator
{
public:
    using FloatPrecision<ComponentType>::FloatPrecision;

    std::function<void()> onRightClick = [] {};

    /** Where the last right click was released, in the control's coordinates. */
    juce::Point<float> rightClickPosition;

    bool isKeyboardFocusVisible() const override { return focusFromKeyboard && this->hasKeyboardFocus (false); }

    void mouseDown (const juce::MouseEvent& e) override
    {
        showFocusFromKeyboard (false);
        if (! e.mods.isRightButtonDown())
            ComponentType::mouseDown (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (e.mods.isRightButtonDown())
        {
            rightClickPosition = e.position;
            if (onRightClick != nullptr)
                onRightClick();
            return;
        }
        ComponentType::mouseUp (e);
    }

    // JUCE's slider resets to its double-click value whatever the button.
    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        if (! e.mods.isRightButtonDown())
            ComponentType::mouseDoubleClick (e);
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if constexpr (std::is_base_of_v<juce::Button, ComponentType>)
        {
            if (key == juce::KeyPress::spaceKey || key == juce::KeyPress::returnKey)
            {
                showFocusFromKeyboard (true);
                this->triggerClick();
                return true;
            }
        }
        return ComponentType::keyPressed (key);
    }

    void focusGained (juce::Component::FocusChangeType cause) override
    {
        auto& marks = this->getProperties();
        const auto marked = marks.contains (keyboardFocusPropertyName());
        marks.remove (keyboardFocusPropertyName());
        showFocusFromKeyboard (marked || cause == juce::Component::focusChangedByTabKey);
        ComponentType::focusGained (cause);
    }

    void focusLost (juce::Component::FocusChangeType cause) override
    {
        this->repaint();
        ComponentType::focusLost (cause);
    }

    void paintOverChildren (juce::Graphics& g) override
    {
        ComponentType::paintOverChildren (g);
        if (! isKeyboardFocusVisible())
            return;

        const auto bounds = this->localFloatBounds;
        const auto thickness = juce::jmax (1.5f, 0.025f * juce::jmin (bounds.getWidth(), bounds.getHeight()));
        const auto ring = bounds.reduced (thickness / 2.0f);
        g.setColour (colours->accent1.withAlpha (0.9f));
        if constexpr (std::is_base_of_v<juce::Slider, ComponentType>)
            g.drawEllipse (ring, thickness);
        else
            g.drawRoundedRectangle (ring, 0.15f * ring.getHeight(), thickness);
    }

protected:
    /** Shows or hides the focus ring: a key the control used shows it, a click hides it. */
    void showFocusFromKeyboard (bool fromKeyboard)
    {
        if (focusFromKeyboard == fromKeyboard)
            return;
        focusFromKeyboard = fromKeyboard;
        this->repaint();
    }

private:
    juce::SharedResourcePointer<VelderColors> colours;
    bool focusFromKeyboard = false;
};
