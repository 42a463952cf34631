/*
 * Maps each navigation request to a screen of the storyboard "Main". make instantiates the screen
 * by identifier and applies typed values through a setup callback, pushMade puts it on the
 * navigation controller found from the asking widget, and push combines the two. Some requests
 * first branch on modules or the login. Others rewrite the navigation stack directly: after an
 * order, after a registration, or when categories replace a screen. restartAtMainPage replaces the
 * whole main navigation presented on the window's root.
 */
#include "AppNavigator.h"

#include <account/VCLogin.h>
#include <account/VCProfRegister.h>
#include <account/VCRegister.h>
#include <account/VCSelectMap.h>
#include <catalog/VCCats.h>
#include <catalog/VCCustomeCat.h>
#include <catalog/VCDownload.h>
#include <catalog/VCProductsByCat.h>
#include <catalog/VCSelectVar.h>
#include <catalog/VCShowProduct.h>
#include <checkout/VCOrderDetail.h>
#include <home/AccountDialog.h>
#include <home/VCBlog.h>
#include <home/VCBlogPostList.h>

#include <core/AppSetting.h>
#include <core/Favourites.h>
#include <core/InvaiteSetting.h>
#include <core/ModulesManager.h>
#include <core/ObjProduct.h>
#include <core/Toasts.h>
#include <core/UserSetting.h>

#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>
#include <platform/Window.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

#include <functional>

namespace app {

namespace {

using platform::Log;

platform::NavigationController *navigationOf(QWidget *from)
{
    // from may be a navigation controller itself or a screen inside one; when neither is found the
    // result is null.
    platform::ViewController *screen = Navigator::screenOf(from);
    if (auto *nav = qobject_cast<platform::NavigationController *>(screen))
        return nav;
    return screen ? screen->navigationController() : nullptr;
}

// Makes the screen and hands it its values; none for an unknown identifier (the storyboard
// has logged it).
template <class Screen = platform::ViewController>
platform::ViewController *make(const QString &identifier,
                               const std::function<void(Screen *)> &setup = {})
{
    platform::ViewController *vc =
        platform::Storyboard::named(QStringLiteral("Main")).instantiate(identifier);
    // Setup runs only when the made screen has the requested type. Otherwise the mismatch is
    // logged and the screen is still returned, without its values.
    if (vc && setup) {
        if (auto *screen = dynamic_cast<Screen *>(vc))
            setup(screen);
        else
            Log::write(QStringLiteral("%1 takes no values here").arg(vc->describe()));
    }
    return vc;
}

// Pushes the screen on the navigation controller of from; without one the screen is dropped.
void pushMade(QWidget *from, platform::ViewController *vc)
{
    if (!vc)
        return;
    platform::NavigationController *navc = navigationOf(from);
    if (!navc) {
        Log::write(QStringLiteral("No navigation controller to push %1 on").arg(vc->describe()));
        // pushMade owns the screen it is given: one that nothing will show is deleted here, so
        // callers must not use vc afterwards.
        delete vc;
        return;
    }
    navc->pushViewController(vc);
}

// Makes the screen, hands it its values and pushes it.
template <class Screen = platform::ViewController>
void push(QWidget *from, const QString &identifier,
          const std::function<void(Screen *)> &setup = {})
{
    // Setup runs inside make, so the screen already has its values when it is pushed.
    pushMade(from, make<Screen>(identifier, setup));
}

// The top-level categories: the shop's own category screen when that module is on. Each
// screen loads the top level itself.
platform::ViewController *makeCategories()
{
    // Both category screens start at parent 0, the top level.
    if (ModulesManager::customeCatEnabled()) {
        return make<VCCustomeCat>(QStringLiteral("VCCustomeCat"),
                                  [](VCCustomeCat *cats) { cats->setParent_id(0); });
    }
    return make<VCCats>(QStringLiteral("VCCats"), [](VCCats *cats) { cats->setParent_id(0); });
}

// The product list of a category, or of the given ids (slug "PRD_BY_IDS").
void pushProductList(QWidget *from, const QString &slug, const QString &title, const QString &sort,
                     const QJsonArray *ids)
{
    // The lambda captures by reference, which holds because make calls setup before push returns.
    push<VCProductsByCat>(from, QStringLiteral("VCProductsByCat"), [&](VCProductsByCat *list) {
        list->setSlug(slug);
        list->setSort(sort);
        list->setStr_title(title);
        // A null ids pointer, as for a category, leaves the product ids unset.
        if (ids)
            list->setArr_pid(*ids);
    });
}

// Registration and the profile's editing share their form: the shop's own when detailed
// registration is on, else the fixed one.
void pushRegistration(QWidget *from, bool editing)
{
    // Registration passes editing as false and profile editing passes true, to whichever form is
    // used.
    if (ModulesManager::proRegisterEnabled()) {
        push<VCProfRegister>(from, QStringLiteral("VCProfRegister"),
                             [editing](VCProfRegister *form) { form->setIsEditMode(editing); });
    } else {
        push<VCRegister>(from, QStringLiteral("VCRegister"),
                         [editing](VCRegister *form) { form->setEDIT_MODE(editing); });
    }
}

} // namespace

AppNavigator &AppNavigator::install()
{
    // The instance is created on the first call and lives until exit; each call installs it as
    // current again.
    static AppNavigator navigator;
    Navigator::setCurrent(&navigator);
    return navigator;
}

void AppNavigator::openProductById(QWidget *from, const QVariant &productId)
{
    push<VCShowProduct>(from, QStringLiteral("VCShowProduct"),
                        [&productId](VCShowProduct *page) { page->setPid(productId); });
}

void AppNavigator::openProduct(QWidget *from, const ObjProduct &product)
{
    push<VCShowProduct>(from, QStringLiteral("VCShowProduct"),
                        [&product](VCShowProduct *page) { page->setPrd(product); });
}

void AppNavigator::openCategoryProducts(QWidget *from, const QString &slug, const QString &title,
                                        const QString &sort)
{
    pushProductList(from, slug, title, sort, nullptr);
}

void AppNavigator::openProductsByIds(QWidget *from, const QJsonArray &ids, const QString &sort)
{
    // A list by ids has no title of its own.
    pushProductList(from, QStringLiteral("PRD_BY_IDS"), QString(), sort, &ids);
}

void AppNavigator::openCategoryList(QWidget *from, int parentId, const QString &title)
{
    push<VCCats>(from, QStringLiteral("VCCats"), [parentId, &title](VCCats *cats) {
        cats->setParent_id(parentId);
        cats->setParent_name(title);
        // Unlike the top-level list from makeCategories, a sub-list gets its parent's name, its
        // title and open_sub_cat.
        cats->setOpen_sub_cat(true);
        cats->setTitle(title);
    });
}

void AppNavigator::openCategories(QWidget *from)
{
    pushMade(from, makeCategories());
}

void AppNavigator::openFavourites(QWidget *from)
{
    // Favourites reuse the by-ids list, with an empty sort.
    openProductsByIds(from, Favourites::ids(), QString());
}

void AppNavigator::openSearch(QWidget *from)
{
    // No setup is given, so the screen is pushed as made.
    push(from, QStringLiteral("VCSearch"));
}

void AppNavigator::openVariationChooser(QWidget *from, const ObjProduct &product)
{
    push<VCSelectVar>(from, QStringLiteral("VCSelectVar"),
                      [&product](VCSelectVar *chooser) { chooser->setPrd(product); });
}

void AppNavigator::openDownloads(QWidget *from, const ObjProduct &product)
{
    push<VCDownload>(from, QStringLiteral("VCDownload"),
                     [&product](VCDownload *files) { files->setPrd(product); });
}

void AppNavigator::openMapPicker(QWidget *from, QObject *element, double lat, double lng)
{
    push<VCSelectMap>(from, QStringLiteral("VCSelectMap"), [=](VCSelectMap *picker) {
        picker->setFe(element);
        picker->setLat(lat);
        picker->setLang(lng);
    });
}

void AppNavigator::openWebPage(QWidget *from, const QString &address)
{
    push<WebPageInput>(from, QStringLiteral("VCWebView"),
                       [&address](WebPageInput *page) { page->setStr_url(address); });
}

void AppNavigator::openPost(QWidget *from, const QJsonObject &post)
{
    push<PostPageInput>(from, QStringLiteral("VCPostShow"),
                        [&post](PostPageInput *page) { page->setPost(post); });
}

void AppNavigator::openPostById(QWidget *from, int postId)
{
    push<PostPageInput>(from, QStringLiteral("VCPostShow"), [postId](PostPageInput *page) {
        page->resetPost(); // a post handed over earlier goes: the page fetches this one
        page->setPost_id(postId);
    });
}

void AppNavigator::openPostList(QWidget *from, int blogCategoryId)
{
    push<VCBlogPostList>(
        from, QStringLiteral("VCBlogPostList"),
        [blogCategoryId](VCBlogPostList *list) { list->setCat_id(blogCategoryId); });
}

void AppNavigator::openBlog(QWidget *from, const QString &title)
{
    push<VCBlog>(from, QStringLiteral("VCBlog"),
                 [&title](VCBlog *blog) { blog->setStr_title(title); });
}

void AppNavigator::openBasket(QWidget *from)
{
    push(from, QStringLiteral("VCBasket"));
}

void AppNavigator::openCustomerOrders(QWidget *from, const QString &title)
{
    push<platform::ViewController>(
        from, QStringLiteral("VCCustomerOrders"),
        [&title](platform::ViewController *orders) { orders->setTitle(title); });
}

void AppNavigator::openOrderLookup(QWidget *from)
{
    push(from, QStringLiteral("VCOrderByID"));
}

void AppNavigator::openWallet(QWidget *from)
{
    // With the wallet module off nothing happens and no notice is shown. Without a login only a
    // toast appears.
    if (!ModulesManager::walletEnabled())
        return;
    if (!UserSetting().hasLogin()) {
        Toasts::show(QStringLiteral("لطفا وارد شوید"), ToastKind::Screen);
        return;
    }
    push(from, QStringLiteral("VCWallet"));
}

void AppNavigator::openWalletCharge(QWidget *from)
{
    // No module or login check is made here, unlike openWallet.
    push(from, QStringLiteral("VCWalletCharge"));
}

void AppNavigator::openLogin(QWidget *from)
{
    // The screen on top of the stack (the main page when its menu asks) is where a login made
    // here returns to.
    platform::NavigationController *navc = navigationOf(from);
    // Without a navigation controller the opener is null, and push then drops the login screen
    // anyway.
    QWidget *opener = navc ? navc->topViewController() : nullptr;
    push<VCLogin>(from, QStringLiteral("VCLogin"),
                  [opener](VCLogin *login) { login->setMyVC(opener); });
}

void AppNavigator::openRegister(QWidget *from)
{
    pushRegistration(from, false);
}

void AppNavigator::openEditProfile(QWidget *from)
{
    pushRegistration(from, true);
}

void AppNavigator::openChangePassword(QWidget *from)
{
    push(from, QStringLiteral("VCChangePass"));
}

void AppNavigator::openUserInfo(QWidget *from)
{
    if (platform::ViewController *screen = screenOf(from))
        showAccountDialog(screen);
}

void AppNavigator::invite(QWidget *from, const QString &text)
{
    InvaiteSetting::create()->invaiteSomeBody(text, screenOf(from));
}

void AppNavigator::openLoginForOrder(QWidget *from)
{
    // Unlike openLogin, no screen is set for the login to return to.
    push(from, QStringLiteral("VCLogin"));
}

void AppNavigator::openPlacedOrder(QWidget *from, const QString &trackingCode,
                                   const QJsonObject &order)
{
    platform::NavigationController *navc = navigationOf(from);
    // The detail is made only when a navigation controller exists, so nothing is created just to
    // be dropped.
    platform::ViewController *detail =
        navc ? make<VCOrderDetail>(QStringLiteral("VCOrderDetail"),
                                   [&](VCOrderDetail *shown) {
                                       shown->setOrder_key(trackingCode);
                                       shown->setDic_orders(order);
                                   })
             : nullptr;
    if (!detail)
        return;
    // Popping to the root first means the way back from the detail leads to the root, and every
    // screen between them leaves the stack.
    navc->popToRootViewController();
    navc->pushViewController(detail);
}

void AppNavigator::openInviterCode(platform::ViewController *sent,
                                   const QList<platform::ViewController *> &finished)
{
    platform::NavigationController *navc = navigationOf(sent);
    platform::ViewController *screen = navc ? make(QStringLiteral("VCGetInvaitorCode")) : nullptr;
    if (!screen)
        return;
    // The registration is over: its screens leave the stack, so that the way back from the
    // inviter-code screen leads to the screen the customer came from, never to a sent form.
    QList<platform::ViewController *> stack = navc->viewControllers();
    stack.removeAll(sent);
    // Traced with stack [Home, Login, Register] where Register was sent and finished is [Login].
    // Removing the sent screen gives [Home, Login]. Login is not the first screen, so it goes,
    // leaving [Home]. The code screen is appended, giving [Home, Code]. The first screen is read
    // again on each pass.
    for (platform::ViewController *done : finished) {
        // The first screen stays: it is where the code screen's own buttons return.
        if (done != stack.value(0))
            stack.removeAll(done);
    }
    stack.append(screen);
    navc->setViewControllers(stack);
}

void AppNavigator::openCategoriesInPlaceOf(platform::ViewController *screen)
{
    platform::NavigationController *navc = screen ? screen->navigationController() : nullptr;
    platform::ViewController *categories = navc ? makeCategories() : nullptr;
    if (!categories)
        return;
    QList<platform::ViewController *> stack = navc->viewControllers();
    const qsizetype at = stack.indexOf(screen);
    if (at >= 0)
        stack[at] = categories;
    else
        stack.append(categories);
    navc->setViewControllers(stack);
}

void AppNavigator::pushScreen(QWidget *from, platform::ViewController *screen)
{
    pushMade(from, screen);
}

void AppNavigator::closeScreen(platform::ViewController *screen)
{
    platform::NavigationController *navc = screen ? screen->navigationController() : nullptr;
    if (!navc)
        return;
    // The top screen is popped. A screen lower down is taken out of the stack without a pop, and a
    // screen in no stack leaves it untouched.
    if (navc->topViewController() == screen) {
        navc->popViewController();
        return;
    }
    QList<platform::ViewController *> stack = navc->viewControllers();
    if (stack.removeAll(screen) > 0)
        navc->setViewControllers(stack);
}

void AppNavigator::restartAtMainPage(platform::ViewController *from)
{
    if (!from)
        return;
    const QString identifier = AppSetting().mainPageScreen();
    // An empty identifier, or one that makes no screen, changes nothing, and from stays where it
    // is.
    platform::ViewController *main = identifier.isEmpty() ? nullptr : make(identifier);
    if (!main)
        return;

    auto *window = qobject_cast<platform::Window *>(from->window());
    platform::ViewController *root = window ? window->rootViewController() : nullptr;
    if (!root) {
        // A screen outside the window: the new main navigation simply covers it.
        from->presentViewController(main);
        return;
    }
    // The root (the start-up screen) stays: it fetches the settings whenever the application
    // becomes active again. What it presents (the old main navigation, with the screen that
    // called, which is deleted later) goes, and the new main navigation takes its place.
    if (root->presentedViewController())
        root->dismissViewController();
    root->presentViewController(main);
}

} // namespace app
