/*
 * Adds the two web-content screens to the storyboard "Main" by identifier, in the same way
 * registerScreens adds the others.
 */
#include "WebScreenRegistry.h"

#include <home/web/VCPostShow.h>
#include <home/web/VCWebView.h>

#include <platform/Storyboard.h>

namespace app {

void registerWebScreens()
{
    platform::Storyboard &main = platform::Storyboard::named(QStringLiteral("Main"));
    main.registerScreen(QStringLiteral("VCWebView"), [] { return new VCWebView; });
    // This is the destination of the blog post list's "goShowPost" segue.
    main.registerScreen(QStringLiteral("VCPostShow"), [] { return new VCPostShow; });
}

} // namespace app
