#pragma once

#include "framework/widgets/VelderCentredLabel.h"
#include "framework/popups/VelderPopupWindow.h"

/** The about popup: the plug-in logo, the product name and version, an optional VST
    trademark notice and, at the bottom, the maker line above the maker logo. The editor
    sets the texts and images; the window lays them out and draws the logos. */
class VelderAboutWindow : public VelderPopupWindow
{
public:
    VelderAboutWindow();
    ~VelderAboutWindow() override = default;

    void placeComponents() override;
    void paintOverChildren (juce::Graphics& g) override;

    /** The font, made smaller if need be so that no line of the text is wider than width:
        the trademark notice keeps to its two lines in a narrow window. */
    static juce::Font fontToKeepLinesWithin (juce::Font font, const juce::String& text, float width);

    /** "Velder DSP" and the year of a build date written like __DATE__ ("Dec 16 2026"). */
    static juce::String makerLineForBuildDate (const juce::String& buildDate);

    float pluginLogoCentreY = 1.0f;
    float makerLogoCentreY = 1.0f;
    float pluginLogoSize = 10.0f;
    float makerLogoHeight = 10.0f;
    juce::Image pluginLogo;
    juce::Image makerLogo;
    VelderCentredLabel productLabel { JucePlugin_Name };
    VelderCentredLabel versionLabel { JucePlugin_VersionString };
    VelderCentredLabel makerLabel { {} };
    /** Set, with the label added as a child, only under the VST3 wrapper. */
    bool showTrademarkNotice = false;
    VelderCentredLabel trademarkLabel { "VST is a trademark of Steinberg Media Technologies GmbH,\n"
                                        "registered in Europe and other countries" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderAboutWindow)
};
