/*
 * Holds the single process-wide navigator pointer, and finds the screen that holds a widget by
 * walking up its parents.
 */
#include "Navigator.h"

#include <platform/ViewController.h>

namespace {

Navigator *g_current = nullptr;

} // namespace

Navigator::~Navigator()
{
    // Only the installed navigator clears the pointer, so destroying it leaves current() null
    // rather than dangling.
    if (g_current == this)
        g_current = nullptr;
}

Navigator *Navigator::current()
{
    return g_current;
}

void Navigator::setCurrent(Navigator *navigator)
{
    g_current = navigator;
}

platform::ViewController *Navigator::screenOf(QWidget *widget)
{
    // The widget itself is checked first, then each parent up to the top; null when no screen
    // holds it.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *screen = qobject_cast<platform::ViewController *>(w))
            return screen;
    }
    return nullptr;
}

WebPageInput::~WebPageInput() = default;

PostPageInput::~PostPageInput() = default;
