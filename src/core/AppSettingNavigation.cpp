// Navigation operations: thin forwards to the navigator, which makes the screen and hands it its
// values; resetting to the main page stays here.
#include "AppSetting.h"

#include "Json.h"
#include "Navigator.h"

#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>
#include <platform/ViewController.h>
#include <platform/Window.h>

#include <QJsonObject>
#include <QVariant>

namespace {

platform::Storyboard &mainStoryboard()
{
    return platform::Storyboard::named(QStringLiteral("Main"));
}

// The navigator the operations forward to (installed by the application at start).
Navigator *navigator()
{
    Navigator *current = Navigator::current();
    if (!current)
        platform::Log::write(QStringLiteral("No navigator installed"));
    return current;
}

} // namespace

void AppSetting::goPostListByCat(int catId, platform::NavigationController *navc) const
{
    if (Navigator *n = navigator())
        n->openPostList(navc, catId);
}

void AppSetting::goPostByPost(const QJsonObject &post, platform::NavigationController *navc) const
{
    if (Navigator *n = navigator())
        n->openPost(navc, post);
}

void AppSetting::goPostByPostID(int postId, platform::NavigationController *navc) const
{
    if (Navigator *n = navigator())
        n->openPostById(navc, postId);
}

void AppSetting::goWebView(const QString &url, platform::NavigationController *navc) const
{
    if (Navigator *n = navigator())
        n->openWebPage(navc, url);
}

void AppSetting::goProduct(const QVariant &pid, platform::NavigationController *navc) const
{
    if (Navigator *n = navigator())
        n->openProductById(navc, pid);
}

void AppSetting::goCatListByParentID(int parentId, const QString &title,
                                     platform::NavigationController *navc) const
{
    if (Navigator *n = navigator())
        n->openCategoryList(navc, parentId, title);
}

void AppSetting::goBasket(platform::NavigationController *navc) const
{
    if (Navigator *n = navigator())
        n->openBasket(navc);
}

void AppSetting::goCharge(platform::NavigationController *navc) const
{
    if (Navigator *n = navigator())
        n->openWalletCharge(navc);
}

QString AppSetting::mainPageSegue() const
{
    switch (json::toInt(getValue(QStringLiteral("NAVIGATION_BUTTON")))) {
    case 0:
        return QStringLiteral("goMainPage");
    case 1:
        return QStringLiteral("goTabedMain");
    default:
        return {};
    }
}

void AppSetting::resetAppToSplash(platform::ViewController *vc) const
{
    if (!vc)
        return;
    QString identifier;
    switch (json::toInt(getValue(QStringLiteral("NAVIGATION_BUTTON")))) {
    case 0:
        identifier = QStringLiteral("ui_nav_main");
        break;
    case 1:
        identifier = QStringLiteral("ui_nav_main_tab");
        break;
    default:
        return;
    }
    platform::ViewController *mainNavigation = mainStoryboard().instantiate(identifier);
    if (!mainNavigation)
        return;

    auto *window = qobject_cast<platform::Window *>(vc->window());
    platform::ViewController *root = window ? window->rootViewController() : nullptr;
    if (!root) {
        // A screen outside the window: the new main navigation simply covers it.
        vc->presentViewController(mainNavigation);
        return;
    }
    // The root (the start-up screen) stays: it fetches the settings whenever the application
    // becomes active again. What it presents (the old main navigation, with the screen that
    // called, which is deleted later) goes, and the new main navigation takes its place.
    if (root->presentedViewController())
        root->dismissViewController();
    root->presentViewController(mainNavigation);
}
