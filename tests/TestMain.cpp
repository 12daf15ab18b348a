#include "tests/support/WindowManagerAtoms.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#if defined(__linux__)
 #include <dlfcn.h>
#endif

namespace
{
// Create the window-manager atoms (see WindowManagerAtoms.h) before JUCE opens its display,
// and keep this connection open: the server forgets its atoms whenever its last client
// disconnects.
void createWindowManagerAtoms()
{
#if defined(__linux__)
    auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));

    if (openDisplay == nullptr || internAtom == nullptr)
        return;

    if (auto* display = openDisplay (nullptr))
        for (const auto* name : windowManagerAtoms)
            internAtom (display, name, 0);
#endif
}
} // namespace

// JUCE's message manager, image and font code need JUCE initialised around the tests.
int main (int argc, char** argv)
{
    createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
