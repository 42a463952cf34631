#pragma once

namespace app {

// Registers the screens that show web content (the in-app web page and the blog's post page)
// with the storyboard "Main". They live in a library of their own because of the web engine they
// need; main() and the tests that open them call this after registerScreens().
void registerWebScreens();

} // namespace app
