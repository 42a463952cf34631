#include "VCMainPage.h"

#include <core/AppDelegate.h>
#include <core/Json.h>
#include <core/Navigator.h>
#include <core/PrefSetting.h>

#include <platform/Log.h>
#include <platform/NavigationController.h>

// Where the page leads: the notification deep link and the page's navigation operations, all
// run as shop actions.

using shopaction::Action;
using shopaction::Kind;

// ---- Deep link ----

void VCMainPage::checkNextView()
{
    // A main page that is not shown (one that is going away) leaves the link to the one that is.
    platform::NavigationController *navc = navigationController();
    if (!navc || !navc->isVisible())
        return;
    PrefSetting pref;
    const QString target = pref.ReadText(AppDelegate::NextViewKey);
    if (target.isEmpty() || target == kNotAvailable)
        return;
    // Emptied first: a link is followed once, whatever happens while its screen opens.
    const QJsonValue value = pref.ReadKey(AppDelegate::NextViewValueKey);
    AppDelegate::clearDeepLink();
    shopaction::run(this, shopaction::linkAction(target, value));
    // The screen opens on the main navigation, over the screen shown there; an open side
    // menu does not stay behind it.
    CloseMenu();
}

// ---- Navigation operations ----
// Each runs its shop action, which logs its line and closes the menus as the action has it.

void VCMainPage::follow(const Action &action)
{
    shopaction::follow(this, action, [this] { CloseMenu(); });
}

void VCMainPage::goByProductID(const QString &productId)
{
    follow({Kind::Product, productId});
}

void VCMainPage::goByProduct(const ObjProduct &product)
{
    // A product in hand is no shop action: the product page gets the product itself.
    Navigator *navigator = Navigator::current();
    if (!navigator)
        return;
    platform::Log::write(QStringLiteral("goByProduct"));
    navigator->openProduct(this, product);
    CloseMenu();
}

void VCMainPage::goByCat(const QString &slug, const QString &title, const QString &sort)
{
    follow({Kind::CategoryProducts, slug, title, sort});
}

void VCMainPage::goBySubCatByID(int parentId, const QString &title)
{
    follow({Kind::SubCategories, parentId, title});
}

void VCMainPage::goByLink(const QString &address)
{
    follow({Kind::WebPage, address});
}

void VCMainPage::goBlogByCatID(int categoryId)
{
    follow({Kind::BlogCategory, categoryId});
}

void VCMainPage::goBlogByPostID(int postId)
{
    follow({Kind::BlogPost, postId});
}

void VCMainPage::goSearch()
{
    follow({Kind::Search});
}

void VCMainPage::goBasket()
{
    follow({Kind::Basket});
}

void VCMainPage::goCats()
{
    follow({Kind::Categories});
}

void VCMainPage::goFav()
{
    follow({Kind::Favourites});
}

void VCMainPage::goLogin()
{
    follow({Kind::Login});
}

void VCMainPage::goRegister()
{
    follow({Kind::Register});
}

void VCMainPage::goUserInfo()
{
    follow({Kind::Account});
}

void VCMainPage::goWallet()
{
    follow({Kind::Wallet});
}

void VCMainPage::goInvate(const QString &text)
{
    follow({Kind::Invite, text});
}

void VCMainPage::goCustomerOrders(const QString &title)
{
    follow({Kind::CustomerOrders, {}, title});
}

void VCMainPage::goOrderByID()
{
    follow({Kind::OrderLookup});
}

void VCMainPage::goBlog(const QString &title)
{
    follow({Kind::Blog, {}, title});
}
