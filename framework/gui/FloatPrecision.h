#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>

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
    resets anything: releasing it only runs onRightClick. */
template <typename ComponentType>
class FloatPrecisionRightClickable : public FloatPrecision<ComponentType>
{
public:
    using FloatPrecision<ComponentType>::FloatPrecision;

    std::function<void()> onRightClick = [] {};

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (! e.mods.isRightButtonDown())
            ComponentType::mouseDown (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (e.mods.isRightButtonDown())
        {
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
};
