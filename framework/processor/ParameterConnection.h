#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** One parameter polled by a processing stage: where its raw value lives, the value
    last applied, and its ID. */
struct ParameterConnection
{
    std::atomic<float>* value = nullptr;
    float lastValue = 0.0f;
    juce::String id;
};
