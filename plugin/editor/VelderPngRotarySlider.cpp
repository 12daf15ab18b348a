#include "plugin/editor/VelderPngRotarySlider.h"

#include "plugin/editor/AssetImages.h"

#include <optional>

VelderPngRotarySlider::VelderPngRotarySlider (const juce::String& name, const char* imageKey,
                                              int frameCount, int frameSize)
    : FloatPrecisionRotarySlider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox),
      numFrames (frameCount),
      frameWidth (frameSize),
      frameHeight (frameSize),
      filmStrip (getKnobImageFromAssets (imageKey))
{
    setName (name);
    setWantsKeyboardFocus (true);
    // The fine modifiers turn the knob in fine steps, not in JUCE's velocity mode.
    setVelocityModeParameters (1.0, 1, 0.0, false);
}

int VelderPngRotarySlider::frameForValue (double value, juce::Range<double> range, int frameCount)
{
    const auto share = range.getLength() / frameCount;
    // An empty range (an unconnected slider) or a value outside it must not index past the strip.
    if (! (share > 0.0) || ! (value > range.getStart()))
        return 0;
    const auto frame = (value - range.getStart()) / share;
    return frame >= frameCount - 1 ? frameCount - 1 : static_cast<int> (frame);
}

void VelderPngRotarySlider::valueChanged()
{
    const auto frame = frameForValue (getValue(), getRange(), numFrames);
    currentFrame = filmStrip.getClippedImage ({ 0, frameHeight * frame, frameWidth, frameHeight });
}

void VelderPngRotarySlider::paint (juce::Graphics& g)
{
    if (currentFrame.isValid())
        g.drawImage (currentFrame, localFloatBounds, juce::RectanglePlacement::stretchToFit);

    if (! isEnabled())
        paintWhenDisabled (g);
}

bool VelderPngRotarySlider::isFineDrag (juce::ModifierKeys mods)
{
    return mods.isShiftDown() || mods.isCtrlDown() || mods.isCommandDown();
}

void VelderPngRotarySlider::mouseDown (const juce::MouseEvent& e)
{
    lastDragY = e.position.y;
    dragProportion = valueToProportionOfLength (getValue());
    FloatPrecisionRotarySlider::mouseDown (e);
}

void VelderPngRotarySlider::startedDragging()
{
    dragging = true;
}

void VelderPngRotarySlider::stoppedDragging()
{
    dragging = false;
}

void VelderPngRotarySlider::mouseDrag (const juce::MouseEvent& e)
{
    // JUCE's drag measures from the press; ours adds up each move at the rate of the
    // modifiers held for it, so pressing or letting go of Shift mid-drag never makes the
    // knob jump.
    if (! dragging || ! isEnabled() || e.mods.isRightButtonDown())
        return;

    const auto pixels = getMouseDragSensitivity() * (isFineDrag (e.mods) ? fineDragFactor : 1.0);
    dragProportion += (lastDragY - e.position.y) / pixels;
    lastDragY = e.position.y;
    // Unclamped until here, as JUCE's own: past an end, the way back starts where the
    // mouse went beyond it.
    setValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, dragProportion)), juce::sendNotificationSync);
}

bool VelderPngRotarySlider::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isCtrlDown() || mods.isCommandDown() || mods.isAltDown() || ! isEnabled())
        return false;

    const auto interval = getInterval() > 0.0 ? getInterval() : getRange().getLength() / 100.0;
    const auto step = mods.isShiftDown() ? interval : (keyStep > 0.0 ? keyStep : interval);
    const auto page = pageStep > 0.0 ? pageStep : getRange().getLength() / 10.0;
    const auto code = key.getKeyCode();

    std::optional<double> target;
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        target = getValue() + step;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        target = getValue() - step;
    else if (code == juce::KeyPress::pageUpKey)
        target = getValue() + page;
    else if (code == juce::KeyPress::pageDownKey)
        target = getValue() - page;
    else if (code == juce::KeyPress::homeKey)
        target = getMinimum();
    else if (code == juce::KeyPress::endKey)
        target = getMaximum();

    if (! target.has_value())
        return false;

    showFocusFromKeyboard (true);
    const ScopedDragNotification gesture (*this);
    setValue (*target, juce::sendNotificationSync);
    return true;
}
