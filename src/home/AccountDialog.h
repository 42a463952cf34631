#pragma once

namespace platform {
class ViewController;
} // namespace platform

// The account dialog over a screen: edit the profile, change the password (not for a Google
// login), log out, the invite module's buttons, back. Without a login, the screen toast
// "لطفا وارد شوید" instead.
void showAccountDialog(platform::ViewController *over);
