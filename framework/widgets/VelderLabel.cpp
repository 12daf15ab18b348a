/*
 * Builds a read-only, mouse-transparent label named after its lower-cased text, so the text
 * "Volume" gives the name "volume_label".
 */
#include "framework/widgets/VelderLabel.h"

VelderLabel::VelderLabel (const juce::String& text, juce::Justification textJustification)
    : FloatPrecisionLabel (text.toLowerCase() + "_label", text)
{
    setJustificationType (textJustification);
    setEditable (false, false, false);
    setInterceptsMouseClicks (false, false);
}
