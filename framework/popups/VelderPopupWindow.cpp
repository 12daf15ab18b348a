/*
 * Base popup panel. It builds the close cross and keeps Tab within the panel. Closing records
 * whether keyboard focus was showing, hides the panel and then calls onWindowClose. On each
 * resize, subclasses first place their children and the veil, then the corner radius and the cross
 * are sized from the panel and its parent.
 */
#include "framework/popups/VelderPopupWindow.h"

VelderPopupWindow::VelderPopupWindow()
{
    quitButton.setName ("quit");
    quitButton.setTitle ("Close");
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    quitButton.onClick = [this] { close(); };
    addAndMakeVisible (quitButton);
}

void VelderPopupWindow::close()
{
    // Read before setVisible(false), while the popup is still shown with its current focus.
    closedFromKeyboard = KeyboardFocusIndicator::isKeyboardFocusVisibleIn (*this);
    setVisible (false);
    onWindowClose();
}

void VelderPopupWindow::resized()
{
    placeComponents();
    placeVeil();

    const auto bounds = localFloatBounds;
    // The corner radius is 2.5% of the shorter side.
    cornerRadius = 0.025f * juce::jmin (bounds.getWidth(), bounds.getHeight());

    // The cross keeps its size relative to the editor, whatever the popup's own size.
    float q = 0.06f * bounds.getHeight();

    if (const auto* parent = getParentComponent())
    {
        const auto parentWidth = static_cast<float> (parent->getWidth());
        const auto parentHeight = static_cast<float> (parent->getHeight());
        // A portrait parent gives 5% of its width and a landscape one 4% of its height. For
        // example, 1000 x 800 gives q = 32, and 600 x 900 gives q = 30.
        q = parentHeight > parentWidth ? 0.05f * parentWidth : 0.04f * parentHeight;
    }

    // The square cross sits 0.3q in from the popup's top-left corner.
    quitButton.setBoundsFloat (bounds.getX() + 0.3f * q, bounds.getY() + 0.3f * q, q, q);
}

void VelderPopupWindow::paint (juce::Graphics& g)
{
    // colours->background3 is used unless the owner asks for a custom colour.
    g.setColour (useCustomBackgroundColour ? customBackgroundColour : colours->background3);
    g.fillRoundedRectangle (localFloatBounds, cornerRadius);
}

std::unique_ptr<juce::AccessibilityHandler> VelderPopupWindow::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::dialogWindow);
}
