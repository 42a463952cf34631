#include "ScreenRegistry.h"

#include <core/VCSplash.h>
#include <home/VCMainPage.h>

#include <platform/NavigationController.h>
#include <platform/Storyboard.h>

namespace app {

void registerScreens()
{
    using platform::Storyboard;
    Storyboard &main = Storyboard::named(QStringLiteral("Main"));

    main.registerScreen(QStringLiteral("VCSplash"), [] { return new VCSplash; });
    main.registerScreen(QStringLiteral("VCMainPage"), [] { return new VCMainPage; });
    // The main navigation: the main page with side menus, and the tabbed main page.
    main.registerScreen(QStringLiteral("ui_nav_main"),
                        [] { return new platform::NavigationController(new VCMainPage); });
    main.registerScreen(QStringLiteral("ui_nav_main_tab"),
                        [] { return new platform::NavigationController(new VCMainPage); });

    main.registerSegue(QStringLiteral("VCSplash"), QStringLiteral("goMainPage"),
                       QStringLiteral("ui_nav_main"), Storyboard::SegueKind::Modal);
    main.registerSegue(QStringLiteral("VCSplash"), QStringLiteral("goTabedMain"),
                       QStringLiteral("ui_nav_main_tab"), Storyboard::SegueKind::Modal);
}

} // namespace app
