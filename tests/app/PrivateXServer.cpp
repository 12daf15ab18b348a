/*
 * Starts a private Xvfb server, connects to it and serves its screen to the tests. The constructor
 * learns the display number through a pipe, opens a connection and interns the atoms JUCE needs on
 * it. setDesktopScale publishes a work area and an XSETTINGS scale on the root window, and capture
 * copies root-window pixels into a JUCE image. If the server never reports a display or the
 * connection fails, the connection stays null, so setDesktopScale does nothing and capture returns
 * an empty image.
 */
#include "tests/app/PrivateXServer.h"
#include "tests/support/WindowManagerAtoms.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace
{
/** Reads the display number the server writes once it accepts connections. */
std::string readDisplayNumber (int fd, int timeoutMs)
{
    // Reads one byte per poll until a newline, so the timeout applies to each wait, not to the
    // whole read. Without a newline (timeout, end of file or error) it returns an empty string;
    // "1\n" gives "1".
    std::string number;
    pollfd readable { fd, POLLIN, 0 };
    char c = 0;
    while (poll (&readable, 1, timeoutMs) > 0 && read (fd, &c, 1) == 1 && c != '\n')
        number += c;
    return c == '\n' ? number : std::string();
}

// Counts the mask's trailing zero bits: 0x00ff0000 gives 16, and a zero mask gives 0.
int shiftOf (unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}
} // namespace

PrivateXServer::PrivateXServer (int width, int height, const std::string& logFile)
    : screenWidth (width), screenHeight (height)
{
    int pipeFds[2];
    // The write end's descriptor number goes to Xvfb as its -displayfd argument.
    if (pipe2 (pipeFds, O_CLOEXEC) != 0)
        return;

    const auto screen = std::to_string (width) + "x" + std::to_string (height) + "x24";
    server = std::make_unique<ChildProgram> (
        std::vector<std::string> { "Xvfb", "-displayfd", std::to_string (pipeFds[1]), "-screen", "0", screen,
                                   "-nolisten", "tcp", "-noreset" },
        std::vector<std::string> {}, logFile, pipeFds[1]);
    // With the parent's write end closed, a server that exits before writing ends the read at end
    // of file instead of after the timeout.
    close (pipeFds[1]);

    const auto number = readDisplayNumber (pipeFds[0], 20000);
    close (pipeFds[0]);
    // An empty number means no display, and the connection stays null, which isReady reports.
    if (number.empty())
        return;

    name = ":" + number;
    connection = XOpenDisplay (name.c_str());

    // This screen has no window manager to create the atoms JUCE needs (see
    // WindowManagerAtoms.h); this connection keeps them for the server's life.
    if (connection != nullptr)
        for (const auto* atom : windowManagerAtoms)
            XInternAtom (connection, atom, False);
}

void PrivateXServer::setDesktopScale (int scale)
{
    if (connection == nullptr)
        return;

    // JUCE reads per-display scales only for displays inside a work area a window manager
    // announced.
    const long workArea[] = { 0, 0, screenWidth, screenHeight };
    XChangeProperty (connection, DefaultRootWindow (connection), XInternAtom (connection, "_NET_WORKAREA", False),
                     XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (workArea), 4);

    // One integer setting in the XSETTINGS wire format, in this machine's byte order.
    const std::string settingName = "Gdk/WindowScalingFactor";
    std::vector<unsigned char> data;
    const auto append = [&data] (const void* bytes, size_t size) {
        const auto* first = static_cast<const unsigned char*> (bytes);
        data.insert (data.end(), first, first + size);
    };
    const auto append32 = [&append] (uint32_t value) { append (&value, 4); };
    const auto append16 = [&append] (uint16_t value) { append (&value, 2); };

    // XSETTINGS data starts with a byte-order byte padded to four bytes, and the readers decode
    // the rest in that order.
    const unsigned char byteOrder[] = { ImageByteOrder (connection) == MSBFirst ? static_cast<unsigned char> (MSBFirst)
                                                                                : static_cast<unsigned char> (LSBFirst),
                                        0, 0, 0 };
    append (byteOrder, 4);
    append32 (0); // serial
    append32 (1); // one setting
    const unsigned char integerType[] = { 0, 0 };
    append (integerType, 2);
    append16 (static_cast<uint16_t> (settingName.size()));
    append (settingName.data(), settingName.size());
    // Pads the name to a multiple of four with zeros: 16 header bytes plus the 23-byte name make
    // 39, rounded up to 40.
    data.resize ((data.size() + 3) & ~size_t { 3 });
    append32 (0); // the setting's serial
    append32 (static_cast<uint32_t> (scale));

    // The settings live as a property on a hidden window that owns the screen-0 settings
    // selection.
    const auto owner = XCreateSimpleWindow (connection, DefaultRootWindow (connection), 0, 0, 1, 1, 0, 0, 0);
    const auto settingsAtom = XInternAtom (connection, "_XSETTINGS_SETTINGS", False);
    XChangeProperty (connection, owner, settingsAtom, settingsAtom, 8, PropModeReplace, data.data(), static_cast<int> (data.size()));
    XSetSelectionOwner (connection, XInternAtom (connection, "_XSETTINGS_S0", False), owner, CurrentTime);
    // XSync makes the property and the selection take effect before any program started afterwards
    // looks for them.
    XSync (connection, False);
}

PrivateXServer::~PrivateXServer()
{
    if (connection != nullptr)
        XCloseDisplay (connection);
}

juce::Image PrivateXServer::capture (juce::Rectangle<int> area) const
{
    if (connection == nullptr)
        return {};

    // Clipped to screen 0 because XGetImage fails for an area outside the root window.
    const auto screenArea = juce::Rectangle<int> (DisplayWidth (connection, 0), DisplayHeight (connection, 0));
    area = area.getIntersection (screenArea);
    if (area.isEmpty())
        return {};

    auto* pixels = XGetImage (connection, DefaultRootWindow (connection), area.getX(), area.getY(),
                              static_cast<unsigned> (area.getWidth()), static_cast<unsigned> (area.getHeight()),
                              AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};

    // Each channel is masked and shifted down to its low bits, then narrowed to eight bits.
    const auto redShift = shiftOf (pixels->red_mask);
    const auto greenShift = shiftOf (pixels->green_mask);
    const auto blueShift = shiftOf (pixels->blue_mask);

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    // Pixels are addressed relative to the captured area, so the image's origin is the area's
    // top-left corner.
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (pixels, x, y);
            data.setPixelColour (x, y, juce::Colour (static_cast<juce::uint8> ((pixel & pixels->red_mask) >> redShift), static_cast<juce::uint8> ((pixel & pixels->green_mask) >> greenShift), static_cast<juce::uint8> ((pixel & pixels->blue_mask) >> blueShift)));
        }

    // XDestroyImage frees the XImage XGetImage returned; the JUCE image keeps its own copy of the
    // pixels.
    XDestroyImage (pixels);
    return image;
}
