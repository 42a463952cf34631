#pragma once

namespace app {

// Registers every screen of the application with the storyboard "Main" and its segues.
// Called once by main() and by screen tests before they build a screen.
void registerScreens();

} // namespace app
