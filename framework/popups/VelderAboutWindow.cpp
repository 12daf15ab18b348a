/*
 * Lays out the about popup's labels and draws its two logos over them. Every size and position
 * comes from one scale s, taken from the editor that holds the popup. placeComponents stores the
 * logo centres and sizes that paintOverChildren reads later, so the logos are drawn where the last
 * layout put them.
 */
#include "framework/popups/VelderAboutWindow.h"

#include "framework/widgets/FontCompat.h"

VelderAboutWindow::VelderAboutWindow()
{
    addAndMakeVisible (productLabel);
    addAndMakeVisible (versionLabel);
    addAndMakeVisible (makerLabel);
}

juce::String VelderAboutWindow::makerLineForBuildDate (const juce::String& buildDate)
{
    // A __DATE__ string ends in its four-digit year, so only those last four characters are kept
    // after the maker's name.
    return "Velder DSP " + buildDate.getLastCharacters (4);
}

juce::Font VelderAboutWindow::fontToKeepLinesWithin (juce::Font font, const juce::String& text, float width)
{
    float widest = 0.0f;

    // Measures every line separately, because the widest one decides whether the text fits.
    for (const auto& line : juce::StringArray::fromLines (text))
        widest = juce::jmax (widest, FontCompat::stringWidth (font, line));

    // Slightly under the exact fit, so rounding in the layout never wraps a line.
    if (widest > width)
        font.setHeight (0.98f * font.getHeight() * width / widest);

    return font;
}

void VelderAboutWindow::placeComponents()
{
    const auto bounds = localFloatBounds;
    const auto y = bounds.getY();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();
    const auto cx = bounds.getCentreX();

    // Proportions follow the editor, so the content keeps its size whatever the window's.
    auto s = h;

    // Without a parent, s stays at the popup's own height.
    if (const auto* parent = getParentComponent())
    {
        const auto parentWidth = static_cast<float> (parent->getWidth());
        const auto parentHeight = static_cast<float> (parent->getHeight());
        // A portrait editor uses 90% of its width and a landscape one 65% of its height. For
        // example, a 1000 x 800 editor gives s = 0.65 * 800 = 520.
        s = parentHeight > parentWidth ? 0.9f * parentWidth : 0.65f * parentHeight;
    }

    pluginLogoSize = 0.2f * s;
    makerLogoHeight = 0.05f * s;
    const auto gap = 0.025f * s;

    // The logo's top margin is 0.055s, plus half of the logo's 0.2s size.
    pluginLogoCentreY = y + 0.055f * s + 0.1f * s;
    // The maker logo's centre is 0.03s above the bottom, plus half of its 0.05s height.
    makerLogoCentreY = y + h - 0.03f * s - 0.025f * s;

    // Starts from the bottom of the plug-in logo (its centre + 0.1s), adds the gap, then adds half
    // of the label's 0.09s height to reach the label's centre.
    const auto productY = pluginLogoCentreY + 0.1f * s + gap + 0.045f * s;
    productLabel.setBoundsFloatCentredWithFont (cx, productY, w, 0.09f * s, fonts->mediumKerned5);

    // Follows the same pattern below the product label: half of the product height, the gap, then
    // half of the version label's 0.065s height.
    const auto versionY = productY + 0.045f * s + gap + 0.0325f * s;
    versionLabel.setBoundsFloatCentredWithFont (cx, versionY, w, 0.065f * s, fonts->regularKerned5);

    // Works upward from the maker logo: its top edge (centre - 0.025s), the gap, then half of the
    // label's 0.045s height.
    const auto makerY = makerLogoCentreY - 0.025f * s - gap - 0.0225f * s;
    makerLabel.setBoundsFloatCentredWithFont (cx, makerY, w, 0.045f * s, fonts->regularKerned5);

    if (showTrademarkNotice)
    {
        // Two lines of text, with room between them.
        const auto fontHeight = 0.04f * s;
        // The available width is the label's width minus its left and right borders, because that
        // is where the text is drawn.
        trademarkLabel.setFont (fontToKeepLinesWithin (fonts->regular.withHeight (fontHeight), trademarkLabel.getText(),
                                                       w - static_cast<float> (trademarkLabel.getBorderSize().getLeftAndRight())));
        // Starts two gaps below the bottom of the version label. A height of 2.4 font heights fits
        // both lines of the notice.
        trademarkLabel.setBoundsFloat (cx - w / 2.0f, versionY + 0.0325f * s + 2.0f * gap, w, 2.4f * fontHeight);
    }
}

void VelderAboutWindow::paintOverChildren (juce::Graphics& g)
{
    const auto cx = localFloatBounds.getCentreX();
    // onlyReduceInSize shrinks an image that is too big to fit but never enlarges a smaller one.
    const auto placement = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;

    // Drawn over the children so that a label can never cover a logo. A logo the editor never set
    // is skipped.
    if (pluginLogo.isValid())
        g.drawImage (pluginLogo,
                     juce::Rectangle<float> (pluginLogoSize, pluginLogoSize).withCentre ({ cx, pluginLogoCentreY }),
                     placement);

    if (makerLogo.isValid())
        g.drawImage (makerLogo,
                     juce::Rectangle<float> (0.8f * localFloatBounds.getWidth(), makerLogoHeight)
                         .withCentre ({ cx, makerLogoCentreY }),
                     placement);
}
