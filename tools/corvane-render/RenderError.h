#pragma once

#include <juce_core/juce_core.h>

/** A failure the user can fix: reported as one line, exit code 1. */
struct RenderError
{
    juce::String message;
};
