// Navigation operations: screens of one folder open screens of another by storyboard
// identifier, handing over their values as properties (see AppSetting.h).
#include "AppSetting.h"

#include "Json.h"

#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>
#include <platform/ViewController.h>
#include <platform/Window.h>

#include <QJsonObject>
#include <QVariant>

#include <functional>

namespace {

using Setup = std::function<void(platform::ViewController *)>;

platform::Storyboard &mainStoryboard()
{
    return platform::Storyboard::named(QStringLiteral("Main"));
}

// Makes the screen, hands it its values and pushes it. An unknown identifier has been logged
// by the storyboard; without a navigation controller the screen is dropped.
void push(const QString &identifier, platform::NavigationController *navc, const Setup &setup = {})
{
    platform::ViewController *vc = mainStoryboard().instantiate(identifier);
    if (!vc)
        return;
    if (setup)
        setup(vc);
    if (!navc) {
        platform::Log::write(
            QStringLiteral("No navigation controller to push %1 on").arg(vc->describe()));
        delete vc;
        return;
    }
    navc->pushViewController(vc);
}

} // namespace

void AppSetting::goPostListByCat(int catId, platform::NavigationController *navc) const
{
    push(QStringLiteral("VCBlogPostList"), navc,
         [catId](platform::ViewController *vc) { vc->setProperty("cat_id", catId); });
}

void AppSetting::goPostByPost(const QJsonObject &post, platform::NavigationController *navc) const
{
    push(QStringLiteral("VCPostShow"), navc, [&post](platform::ViewController *vc) {
        vc->setProperty("post", QVariant::fromValue(post));
    });
}

void AppSetting::goPostByPostID(int postId, platform::NavigationController *navc) const
{
    push(QStringLiteral("VCPostShow"), navc, [postId](platform::ViewController *vc) {
        // An empty value resets a declared property (and removes a dynamic one).
        vc->setProperty("post", QVariant());
        vc->setProperty("post_id", postId);
    });
}

void AppSetting::goWebView(const QString &url, platform::NavigationController *navc) const
{
    push(QStringLiteral("VCWebView"), navc,
         [&url](platform::ViewController *vc) { vc->setProperty("str_url", url); });
}

void AppSetting::goProduct(const QVariant &pid, platform::NavigationController *navc) const
{
    push(QStringLiteral("VCShowProduct"), navc,
         [&pid](platform::ViewController *vc) { vc->setProperty("pid", pid); });
}

void AppSetting::goCatListByParentID(int parentId, const QString &title,
                                     platform::NavigationController *navc) const
{
    push(QStringLiteral("VCCats"), navc, [parentId, &title](platform::ViewController *vc) {
        vc->setProperty("parent", parentId);
        vc->setProperty("parent_name", title);
        vc->setProperty("open_sub_cat", true);
        vc->setTitle(title);
    });
}

void AppSetting::goBasket(platform::NavigationController *navc) const
{
    push(QStringLiteral("VCBasket"), navc);
}

void AppSetting::goCharge(platform::NavigationController *navc) const
{
    push(QStringLiteral("VCWalletCharge"), navc);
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
