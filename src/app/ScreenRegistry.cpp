/*
 * Fills the storyboard "Main" with one factory per screen identifier and with segues, each made of
 * a source identifier, a segue name, a destination identifier and a kind (push or modal).
 * registerScreens is the entry point: it takes the storyboard, installs the navigator and
 * registers the splash screen with its two ways into the main page. It then calls one helper per
 * group of screens. Two identifiers, "ui_nav_main" and "ui_nav_main_tab", build containers rather
 * than screens: they wrap the main page in a navigation controller or a tab bar. firstScreen names
 * the identifier the window starts from.
 */
#include "ScreenRegistry.h"

#include "AppNavigator.h"

#include <catalog/VCCats.h>
#include <catalog/VCComments.h>
#include <catalog/VCCustomeCat.h>
#include <catalog/VCDownload.h>
#include <catalog/VCPicGallery.h>
#include <account/VCChangePass.h>
#include <account/VCGetInvaitorCode.h>
#include <account/VCLogin.h>
#include <account/VCProfRegister.h>
#include <account/VCRegister.h>
#include <account/VCSelectMap.h>
#include <account/VCWallet.h>
#include <account/VCWalletCharge.h>
#include <catalog/VCProductsByCat.h>
#include <catalog/VCProfFilter.h>
#include <catalog/VCSearch.h>
#include <catalog/VCSelectVar.h>
#include <catalog/VCShowProduct.h>
#include <checkout/VCBasket.h>
#include <checkout/VCCustomerOrders.h>
#include <checkout/VCOrderByID.h>
#include <checkout/VCOrderDetail.h>
#include <checkout/VCProfOrder.h>
#include <checkout/VCSubmitOrder.h>
#include <checkout/VCSubmitOrders2.h>
#include <home/VCBlog.h>
#include <home/VCBlogPostList.h>
#include <home/VCMainPage.h>
#include <home/VCRightMenu.h>
#include <start/VCSelectSubDomain.h>
#include <start/VCSplash.h>
#include <start/VCTest.h>
#include <start/VCTestActiveModules.h>

#include <core/BuildInfo.h>

#include <platform/IconFont.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>
#include <platform/TabBarController.h>

namespace app {

namespace {

using platform::Storyboard;

// The main page in its navigation controller.
platform::NavigationController *mainNavigation(Storyboard &board)
{
    // Each call instantiates a fresh main page through the storyboard's own "VCMainPage" factory
    // and wraps it in a new controller, so every segue to "ui_nav_main" gets its own navigation
    // stack.
    return new platform::NavigationController(board.instantiate(QStringLiteral("VCMainPage")));
}

// The tabbed main page: the main navigation is the first tab.
platform::TabBarController *tabbedMain(Storyboard &board)
{
    // The tab bar holds a single tab, the main navigation, which gets a title and the home glyph.
    auto *tabs = new platform::TabBarController;
    platform::NavigationController *home = mainNavigation(board);
    home->setTitle(QStringLiteral("خانه"));
    tabs->setViewControllers({home});
    // The tab's item can come back null, so the glyph is set only when there is one.
    if (platform::TabBarItem *item = tabs->tabBarItem(home))
        item->setGlyph(platform::IconFont::glyph(QStringLiteral("fa-home")));
    return tabs;
}

// The shop's blog. The post page (VCPostShow) shows web content and is registered with the
// web screens.
void registerBlog(Storyboard &main)
{
    main.registerScreen(QStringLiteral("VCBlog"), [] { return new VCBlog; });
    main.registerScreen(QStringLiteral("VCBlogPostList"), [] { return new VCBlogPostList; });
    // The destination is only named here; its factory is added by registerWebScreens in another
    // file, not by this function.
    main.registerSegue(QStringLiteral("VCBlogPostList"), QStringLiteral("goShowPost"),
                       QStringLiteral("VCPostShow"), Storyboard::SegueKind::Push);
}

void registerMainPage(Storyboard &main)
{
    main.registerScreen(QStringLiteral("VCMainPage"), [] { return new VCMainPage; });
    main.registerScreen(QStringLiteral("VCRightMenu"), [] { return new VCRightMenu; });
    // These two lambdas keep a reference to the storyboard, so it must outlive them. They build
    // their container only when the identifier is instantiated, not at registration.
    main.registerScreen(QStringLiteral("ui_nav_main"), [&main] { return mainNavigation(main); });
    main.registerScreen(QStringLiteral("ui_nav_main_tab"), [&main] { return tabbedMain(main); });
    // The main page opens every other screen through the navigator (AppNavigator).
}

// The catalogue's screens (category browsers, product list, search, filter, product page with
// its gallery and reviews, variation chooser, downloads) and where their segues lead.
void registerCatalogue(Storyboard &main)
{
    main.registerScreen(QStringLiteral("VCProductsByCat"), [] { return new VCProductsByCat; });
    main.registerScreen(QStringLiteral("VCShowProduct"), [] { return new VCShowProduct; });
    main.registerScreen(QStringLiteral("VCSelectVar"), [] { return new VCSelectVar; });
    main.registerScreen(QStringLiteral("VCCats"), [] { return new VCCats; });
    main.registerScreen(QStringLiteral("VCCustomeCat"), [] { return new VCCustomeCat; });
    main.registerScreen(QStringLiteral("VCSearch"), [] { return new VCSearch; });
    main.registerScreen(QStringLiteral("VCProfFilter"), [] { return new VCProfFilter; });
    main.registerScreen(QStringLiteral("VCPicGallery"), [] { return new VCPicGallery; });
    main.registerScreen(QStringLiteral("VCComments"), [] { return new VCComments; });
    main.registerScreen(QStringLiteral("VCDownload"), [] { return new VCDownload; });

    // Every catalogue segue pushes. For "goMySelf" the source and destination are the same screen,
    // so a product page or a category browser pushes another instance of itself onto the same
    // stack.
    const struct
    {
        const char *source;
        const char *segue;
        const char *destination;
    } segues[] = {
        {"VCProductsByCat", "goShowProduct", "VCShowProduct"},
        {"VCShowProduct", "goMySelf", "VCShowProduct"},
        {"VCShowProduct", "goComments", "VCComments"},
        {"VCShowProduct", "goZoom", "VCPicGallery"},
        {"VCShowProduct", "goSelectVar", "VCSelectVar"},
        {"VCShowProduct", "goSearch", "VCSearch"},
        {"VCCats", "goMySelf", "VCCats"},
        {"VCCats", "goByCat", "VCProductsByCat"},
        {"VCSearch", "goShowProduct", "VCShowProduct"},
    };
    // The table holds plain ASCII literals, which fromLatin1 turns into QString for each
    // registration.
    for (const auto &segue : segues) {
        main.registerSegue(QString::fromLatin1(segue.source), QString::fromLatin1(segue.segue),
                           QString::fromLatin1(segue.destination), Storyboard::SegueKind::Push);
    }
}

// Login, fixed registration and profile edit, password change.
void registerAccount(Storyboard &main)
{
    main.registerScreen(QStringLiteral("VCLogin"), [] { return new VCLogin; });
    main.registerScreen(QStringLiteral("VCRegister"), [] { return new VCRegister; });
    main.registerScreen(QStringLiteral("VCChangePass"), [] { return new VCChangePass; });
    // This is the only account segue: register is pushed from login. The password change screen
    // has no segue here.
    main.registerSegue(QStringLiteral("VCLogin"), QStringLiteral("goRegister"),
                       QStringLiteral("VCRegister"), Storyboard::SegueKind::Push);
}

// The wallet, its top-up and the inviter-code screen.
void registerWallet(Storyboard &main)
{
    main.registerScreen(QStringLiteral("VCWallet"), [] { return new VCWallet; });
    main.registerScreen(QStringLiteral("VCWalletCharge"), [] { return new VCWalletCharge; });
    main.registerScreen(QStringLiteral("VCGetInvaitorCode"), [] { return new VCGetInvaitorCode; });
}

// The basket, the checkout steps and the order screens, and where their segues lead.
void registerCheckout(Storyboard &main)
{
    main.registerScreen(QStringLiteral("VCBasket"), [] { return new VCBasket; });
    main.registerScreen(QStringLiteral("VCSubmitOrder"), [] { return new VCSubmitOrder; });
    main.registerScreen(QStringLiteral("VCSubmitOrders2"), [] { return new VCSubmitOrders2; });
    main.registerScreen(QStringLiteral("VCOrderDetail"), [] { return new VCOrderDetail; });
    main.registerScreen(QStringLiteral("VCCustomerOrders"), [] { return new VCCustomerOrders; });
    main.registerScreen(QStringLiteral("VCOrderByID"), [] { return new VCOrderByID; });

    // The checkout steps push in order: basket, first order step, second order step. Both order
    // lists lead to the same detail screen through the same segue name.
    const struct
    {
        const char *source;
        const char *segue;
        const char *destination;
    } segues[] = {
        {"VCBasket", "goSubmitOrder", "VCSubmitOrder"},
        {"VCSubmitOrder", "goNext", "VCSubmitOrders2"},
        {"VCCustomerOrders", "goOrderDetail", "VCOrderDetail"},
        {"VCOrderByID", "goOrderDetail", "VCOrderDetail"},
    };
    for (const auto &segue : segues) {
        main.registerSegue(QString::fromLatin1(segue.source), QString::fromLatin1(segue.segue),
                           QString::fromLatin1(segue.destination), Storyboard::SegueKind::Push);
    }
}

// The sub-site chooser of the sub-sites module, and the preview build's first screen with its
// module switches.
void registerSubSitesAndPreview(Storyboard &main)
{
    // The sub-site chooser sits between the splash and the main page. All its segues are modal,
    // and it leads to the same two main-page containers as the splash does.
    main.registerScreen(QStringLiteral("VCSelectSubDomain"), [] { return new VCSelectSubDomain; });
    main.registerSegue(QStringLiteral("VCSplash"), QStringLiteral("goSubDomain"),
                       QStringLiteral("VCSelectSubDomain"), Storyboard::SegueKind::Modal);
    main.registerSegue(QStringLiteral("VCSelectSubDomain"), QStringLiteral("goMainPage"),
                       QStringLiteral("ui_nav_main"), Storyboard::SegueKind::Modal);
    main.registerSegue(QStringLiteral("VCSelectSubDomain"), QStringLiteral("goTabedMain"),
                       QStringLiteral("ui_nav_main_tab"), Storyboard::SegueKind::Modal);

    // VCTest is the first screen of a preview build (see firstScreen), and its "goStart" segue
    // presents the normal splash modally.
    main.registerScreen(QStringLiteral("VCTest"), [] { return new VCTest; });
    main.registerScreen(QStringLiteral("VCTestActiveModules"),
                        [] { return new VCTestActiveModules; });
    main.registerSegue(QStringLiteral("VCTest"), QStringLiteral("goStart"),
                       QStringLiteral("VCSplash"), Storyboard::SegueKind::Modal);
    main.registerSegue(QStringLiteral("VCTest"), QStringLiteral("goModules"),
                       QStringLiteral("VCTestActiveModules"), Storyboard::SegueKind::Modal);
}

// The forms the shop defines: registration and profile edit, the order form, and the map
// picker of their map elements.
void registerServerForms(Storyboard &main)
{
    main.registerScreen(QStringLiteral("VCProfRegister"), [] { return new VCProfRegister; });
    main.registerScreen(QStringLiteral("VCProfOrder"), [] { return new VCProfOrder; });
    main.registerScreen(QStringLiteral("VCSelectMap"), [] { return new VCSelectMap; });
}

} // namespace

// Evaluated on each call from the build info: a preview build gets "VCTest", any other build gets
// "VCSplash". Both identifiers are registered by registerScreens.
QString firstScreen()
{
    return buildinfo::isPreviewBuild() ? QStringLiteral("VCTest") : QStringLiteral("VCSplash");
}

void registerScreens()
{
    // Looked up by name, so this is the same storyboard that registerWebScreens fills and from
    // which the window's first screen is instantiated.
    Storyboard &main = Storyboard::named(QStringLiteral("Main"));
    AppNavigator::install();

    main.registerScreen(QStringLiteral("VCSplash"), [] { return new VCSplash; });
    // The splash leaves modally for either the plain or the tabbed main page; the segue name it
    // fires chooses which.
    main.registerSegue(QStringLiteral("VCSplash"), QStringLiteral("goMainPage"),
                       QStringLiteral("ui_nav_main"), Storyboard::SegueKind::Modal);
    main.registerSegue(QStringLiteral("VCSplash"), QStringLiteral("goTabedMain"),
                       QStringLiteral("ui_nav_main_tab"), Storyboard::SegueKind::Modal);

    // Every helper adds its group to the same storyboard. The web screens, including the blog
    // segue's destination, are added afterwards by registerWebScreens.
    registerBlog(main);
    registerMainPage(main);
    registerCatalogue(main);
    registerAccount(main);
    registerCheckout(main);
    registerSubSitesAndPreview(main);
    registerWallet(main);
    registerServerForms(main);
}

} // namespace app
