#pragma once

#include "tests/app/ChildProgram.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>

/** A virtual X server of the test's own: a fixed screen size and depth whatever display the
    test run was given, and no other test's windows over the app or in the way of the mouse. */
class PrivateXServer
{
public:
    PrivateXServer (int width, int height, const std::string& logFile);
    ~PrivateXServer();

    /** True once the server answers; the display name is then valid. */
    bool isReady() const { return connection != nullptr; }
    const std::string& displayName() const { return name; }

    /** Announces a desktop scale factor as a desktop session does (the XSETTINGS value
        Gdk/WindowScalingFactor, with the work area it applies to), for programs started
        from now on. */
    void setDesktopScale (int scale);

    /** The screen's pixels in an area, read straight from the server. */
    juce::Image capture (juce::Rectangle<int> area) const;

private:
    std::unique_ptr<ChildProgram> server;
    std::string name;
    struct _XDisplay* connection = nullptr;
    int screenWidth = 0, screenHeight = 0;
};
