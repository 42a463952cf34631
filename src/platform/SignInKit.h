#pragma once

#include "Recorder.h"

namespace platform {

struct SignInKitEvent
{
    enum class Kind { SignOut };
    Kind kind = Kind::SignOut;
};
using SignInKitRecorder = Recorder<SignInKitEvent>;

// The account sign-in kit. For now it offers the sign-out that the login state needs; the
// sign-in itself comes with the login screen.
class SignInKit final
{
public:
    static SignInKit &shared();

    // Forgets the signed-in account, if any. Safe to call when nobody is signed in.
    void signOut();

private:
    SignInKit() = default;
};

} // namespace platform
