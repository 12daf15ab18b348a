#pragma once

#include "framework/widgets/FloatPrecisionTextEditor.h"
#include "framework/widgets/VelderColors.h"

/** The framework's single-line text box; its owner sets its colours from the palette. */
class VelderTextEditor : public FloatPrecisionTextEditor
{
public:
    VelderTextEditor() = default;
    ~VelderTextEditor() override = default;

    /** Empties the box and its undo history; unlike clear() alone, it then sends the
        usual (asynchronous) change notification when that removed any text. */
    void clearAndNotify()
    {
        const auto hadText = getTotalNumChars() > 0;
        clear();

        if (hadText)
            textChanged();
    }

    juce::SharedResourcePointer<VelderColors> colours;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderTextEditor)
};
