#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Pretends, for one test, that the primary display's usable area has the given size,
    so the editor's display caps can be checked against known screens. */
class ScopedUserArea
{
public:
    explicit ScopedUserArea (juce::Rectangle<int> area)
    {
        auto& display = primaryDisplay();
        saved = display;
        display.userArea = area;
        display.totalArea = area;
    }

    ~ScopedUserArea() { primaryDisplay() = saved; }

private:
    static juce::Displays::Display& primaryDisplay()
    {
        // Desktop owns its Displays as a mutable object and hands out a const view only.
        auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
        for (auto& display : displays.displays)
            if (display.isMain)
                return display;
        jassertfalse;
        return displays.displays.getReference (0);
    }

    juce::Displays::Display saved;
};
