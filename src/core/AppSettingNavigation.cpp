// Navigation operations: thin forwards to the navigator, which makes the screen and hands it its
// values.
#include "AppSetting.h"

#include "Json.h"
#include "Navigator.h"

#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/ViewController.h>

#include <QJsonObject>
#include <QVariant>

#include <optional>

namespace {

// The navigator the operations forward to (installed by the application at start).
Navigator *navigator()
{
    Navigator *current = Navigator::current();
    if (!current)
        platform::Log::write(QStringLiteral("No navigator installed"));
    return current;
}

// The main navigation "NAVIGATION_BUTTON" asks for: the start-up screens' segue to it and its
// storyboard identifier. 0 or missing: the plain one, 1: the tabbed one; none for any other
// value.
struct MainNavigation
{
    QString segue;
    QString identifier;
};

std::optional<MainNavigation> mainNavigation(const AppSetting &settings)
{
    switch (json::toInt(settings.getValue(QStringLiteral("NAVIGATION_BUTTON")))) {
    case 0:
        return MainNavigation{QStringLiteral("goMainPage"), QStringLiteral("ui_nav_main")};
    case 1:
        return MainNavigation{QStringLiteral("goTabedMain"), QStringLiteral("ui_nav_main_tab")};
    default:
        return std::nullopt;
    }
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
    const auto navigation = mainNavigation(*this);
    return navigation ? navigation->segue : QString();
}

QString AppSetting::mainPageScreen() const
{
    const auto navigation = mainNavigation(*this);
    return navigation ? navigation->identifier : QString();
}

void AppSetting::resetAppToSplash(platform::ViewController *vc) const
{
    if (Navigator *n = navigator())
        n->restartAtMainPage(vc);
}
