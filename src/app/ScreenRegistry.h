#pragma once

#include <QString>

namespace app {

// The identifier of the window's first screen: the preview screen in a preview build, else the
// start-up screen.
[[nodiscard]] QString firstScreen();

// Registers every screen of the application with the storyboard "Main" and its segues.
// Called once by main() and by screen tests before they build a screen.
void registerScreens();

} // namespace app
