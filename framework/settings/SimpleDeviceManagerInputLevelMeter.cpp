/*
 * Polls the manager's input level every 50 ms while the meter is showing, and repaints only when
 * the level moves by more than 0.005; while hidden, the level is held at zero.
 */
#include "framework/settings/SimpleDeviceManagerInputLevelMeter.h"

SimpleDeviceManagerInputLevelMeter::SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& m)
    : manager (m), inputLevelGetter (m.getInputLevelGetter())
{
    startTimer (50);
}

void SimpleDeviceManagerInputLevelMeter::timerCallback()
{
    if (isShowing())
    {
        const auto newLevel = (float) inputLevelGetter->getCurrentLevel();

        if (std::abs (level - newLevel) > 0.005f)
        {
            level = newLevel;
            repaint();
        }
    }
    else
    {
        level = 0.0f;
    }
}

void SimpleDeviceManagerInputLevelMeter::paint (juce::Graphics& g)
{
    // Cube root: a level of 0.125 draws as 0.5, and zero draws as 0.
    getLookAndFeel().drawLevelMeter (g, getWidth(), getHeight(),
                                     (float) std::exp (std::log (level) / 3.0f));
}
