#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the pedal's controls, the top bar's buttons and the popups sit in an editor of a
    given size, worked out from the editor's proportions on their own, so a mouse can aim at
    them from outside. */
struct EditorLayout
{
    explicit EditorLayout (juce::Rectangle<int> editorSize)
        : width (static_cast<float> (editorSize.getWidth())),
          height (static_cast<float> (editorSize.getHeight()))
    {
    }

    float width, height;

    juce::Rectangle<float> section() const
    {
        const auto sectionWidth = 0.85f * width;
        return juce::Rectangle<float> (sectionWidth, 1.854f * sectionWidth).withCentre ({ width / 2.0f, 0.54f * height });
    }

    juce::Rectangle<float> inSection (float centreX, float centreY, float w, float h) const
    {
        const auto s = section();
        return juce::Rectangle<float> (w * s.getHeight(), h * s.getHeight())
            .withCentre ({ s.getX() + centreX * s.getWidth(), s.getY() + centreY * s.getHeight() });
    }

    juce::Rectangle<float> led() const { return inSection (0.739f, 0.715f, 1.073f * 0.084f, 0.084f); }
    juce::Rectangle<float> footswitch() const { return inSection (0.5f, 0.73f, 0.754f * 0.182f, 0.182f); }
    juce::Rectangle<float> knob (float centreY) const { return inSection (0.285f, centreY, 0.154f, 0.154f); }
    juce::Rectangle<float> trebleKnob() const { return knob (0.137f); }
    juce::Rectangle<float> bassKnob() const { return knob (0.333f); }
    juce::Rectangle<float> volumeKnob() const { return knob (0.528f); }

    /** The value readout beside a knob: below its name, clear of the knob. */
    juce::Rectangle<float> valueReadout (juce::Rectangle<float> knob) const
    {
        const auto size = knob.getWidth();
        const auto centre = knob.getCentre();
        return { centre.x + 0.57f * size, centre.y + 0.22f * size, 0.75f * size, 0.2f * size };
    }

    float topBarButtonHeight() const { return 0.95f * 0.032f * height; }
    juce::Rectangle<float> aboutButton() const
    {
        const auto b = topBarButtonHeight();
        return { 0.02f * height, (0.032f * height - b) / 2.0f, 2.5f * b, b };
    }
    juce::Rectangle<float> settingsButton() const
    {
        const auto b = topBarButtonHeight();
        return aboutButton().withX (0.02f * height + 3.05f * b).withWidth (3.0f * b);
    }

    juce::Rectangle<float> centred (float w, float h) const
    {
        return juce::Rectangle<float> (w, h).withCentre ({ width / 2.0f, height / 2.0f });
    }
    juce::Rectangle<float> aboutPopup() const { return centred (0.42f * height, 0.35f * height); }
    juce::Rectangle<float> settingsPopup() const { return centred (0.9f * width, 0.65f * height); }

    /** The settings popup's mute toggle, in the row at its top; the popup scales its rows
        by the editor's width. */
    juce::Rectangle<float> settingsMuteButton() const
    {
        const auto popup = settingsPopup();
        const auto scale = 1.35f * width;
        return { popup.getX() + 0.25f * popup.getWidth(), popup.getY() + 0.02f * scale, 0.2f * popup.getWidth(), 0.045f * scale };
    }

    /** The settings popup's device-type box, the top row of its device selector. */
    juce::Rectangle<float> settingsDeviceTypeBox() const
    {
        const auto popup = settingsPopup();
        const auto scale = 1.35f * width;
        return { popup.getX() + 0.25f * popup.getWidth(), popup.getY() + 0.065f * scale + 0.025f * popup.getHeight(),
                 0.515f * popup.getWidth(), 0.97f * 0.045f * scale };
    }

    /** A spot on the veil outside every popup, clear of the resize corner. */
    juce::Point<float> veilSpot() const { return { 0.03f * width, 0.9f * height }; }

    /** The resize corner's grip, just inside the editor's bottom-right corner. */
    juce::Point<float> resizeGrip() const { return { width - 6.0f, height - 6.0f }; }
};
