#pragma once

#include "framework/widgets/FloatPrecisionComponent.h"

#include <juce_audio_devices/juce_audio_devices.h>

/** The input level of a device manager, drawn by the look and feel's level meter with a
    cube-root skew so that quiet signals still show. */
class SimpleDeviceManagerInputLevelMeter : public FloatPrecisionComponent
    , public juce::Timer
{
public:
    explicit SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager&);

    void timerCallback() override;
    void paint (juce::Graphics&) override;

    juce::AudioDeviceManager& manager;
    juce::AudioDeviceManager::LevelMeter::Ptr inputLevelGetter;
    float level = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleDeviceManagerInputLevelMeter)
};
