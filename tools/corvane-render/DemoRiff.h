#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A few seconds of a plucked, guitar-like riff (mono, peak -18 dBFS, the level of a guitar DI track), synthesised with
    Karplus-Strong strings so the renderer has something to play without an input file.
    The same sample rate always gives the same samples. */
juce::AudioBuffer<float> synthesiseDemoRiff (double sampleRate);

constexpr double demoRiffSampleRate = 48000.0;
