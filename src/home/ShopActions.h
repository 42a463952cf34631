#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <utility>

class QWidget;

// The shop's actions: what a banner, a slide of the slide show, a side-menu row, a notification's
// link or the main page itself asks to open. Each source names its actions in its own way (banner
// codes 1 to 7, slide codes 1 to 3, menu codes 1 to 20, link targets such as "goProduct"); one
// table turns every one of them into its kind, and each kind into what it opens (mostly through
// the navigator), with the module it belongs to and what it does with open side menus.
namespace shopaction {

enum class Kind {
    Nothing,
    Product,          // the product page of product id value
    CategoryProducts, // the product list of category slug value, titled title, sorted by sort
    AllProducts,      // every product, titled title, sorted by value
    SubCategories,    // the sub-categories of category value (a whole number), titled title
    Categories,       // the top-level categories
    Favourites,
    Search,
    WebPage,      // the web page at address value
    BlogPost,     // the post page of post id value (a whole number)
    BlogCategory, // the post list of blog category value (a whole number)
    Blog,         // the shop blog, titled title
    Basket,
    CustomerOrders, // the order history, titled title
    OrderLookup,
    Login,
    Register,
    Account, // the account dialog
    Wallet,
    Invite, // shares invitation text value
    Call,   // the dialler for the number value
    QrScan, // the QR scanner, titled title
};

// An action with what it is given.
struct Action
{
    Action() = default;
    // Written as {kind, value, title, sort}; what is left out is empty.
    Action(Kind actionKind, QJsonValue actionValue = {}, QString actionTitle = {},
           QString actionSort = {})
        : kind(actionKind)
        , value(std::move(actionValue))
        , title(std::move(actionTitle))
        , sort(std::move(actionSort))
    {
    }

    Kind kind = Kind::Nothing;
    QJsonValue value;
    QString title;
    QString sort;
};

// The action of each source. A code or target the source does not know is Nothing.
[[nodiscard]] Action bannerAction(int code, const QJsonValue &value, const QString &title);
[[nodiscard]] Action slideAction(int code, const QJsonValue &value);
// A side-menu item ("value", "title") under its code.
[[nodiscard]] Action menuAction(int code, const QJsonObject &item);
// A notification's link: its target and value (the value is the title of a category too).
[[nodiscard]] Action linkAction(const QString &target, const QJsonValue &value);

// Whether the module a kind belongs to is on: the wallet, the invitation and QR scanning work
// only with theirs; the other kinds belong to no module. Rows and banners of a module that is
// off are left out, and its actions do nothing.
[[nodiscard]] bool moduleOn(Kind kind);

// Runs an action from the widget that asks (the new screen comes over the screen that holds it).
// False when it does nothing: Nothing, a module that is off, or no navigator for a kind that
// opens a screen.
bool run(QWidget *from, const Action &action);

// Runs an action from a screen with side menus, which closeMenus closes: the account dialog, the
// wallet, the invitation and the scanner close them first, the sub-categories and the blog's
// posts leave them open, every other action closes them once it has started. An action that
// does nothing leaves them as they are.
void follow(QWidget *from, const Action &action, const std::function<void()> &closeMenus);

} // namespace shopaction
