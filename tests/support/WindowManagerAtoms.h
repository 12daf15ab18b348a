#pragma once

// The window-manager atoms JUCE reads and writes on every window but only looks up, never
// creates. A window manager normally has; on a bare virtual X server they are missing and
// the first window aborts with BadAtom, so the tests create them. JUCE 7.0.12 and later
// also read the window state (_NET_WM_STATE) of every window.
inline constexpr const char* windowManagerAtoms[] = {
    "WM_PROTOCOLS", "WM_STATE", "WM_CHANGE_STATE", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW",
    "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"
};
