#include "SignInKit.h"

namespace platform {

SignInKit &SignInKit::shared()
{
    static SignInKit kit;
    return kit;
}

void SignInKit::signOut()
{
    SignInKitRecorder::record({SignInKitEvent::Kind::SignOut});
}

} // namespace platform
