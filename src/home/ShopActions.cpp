/*
 * Turns the codes of every source (banner, slide, side menu, link target) into an action kind, and
 * each kind into what it opens, through the one table kRows. The source functions find the first
 * row whose code or target matches and wrap the given value and title. run and follow look the
 * kind's row up again, and runnable drops it when its module is off or a navigator it needs is
 * missing. They then call the row's operation with the current navigator. follow also closes the
 * side menus before or after, as the row says.
 */
#include "ShopActions.h"

#include "QRScanner.h"

#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ModulesManager.h>
#include <core/Navigator.h>

#include <platform/Log.h>
#include <platform/SystemOpener.h>
#include <platform/ViewController.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace shopaction {
namespace {

using platform::Log;

// What open side menus do when an action runs.
enum class Menus { CloseFirst, CloseAfter, StayOpen };

using Operation = void (*)(Navigator *, QWidget *, const Action &);

// One kind of action: its codes in each source (0 or nullptr: the source has none), the module
// it belongs to, what it does with open side menus, and what it opens.
struct Row
{
    Kind kind;
    // A code of 0 never matches, because every lookup tests code != 0 first.
    int bannerCode;
    int slideCode;
    int menuCode;
    const char *linkTarget;
    bool (*module)(); // nullptr: no module
    Menus menus;
    // When true, runnable refuses the row while there is no current navigator. The rows marked
    // false ignore the navigator they are given.
    bool usesNavigator;
    Operation operation;
};

QString text(const Action &action)
{
    // The value as text, for ids, slugs and addresses.
    return json::toText(action.value);
}

int number(const Action &action)
{
    // The value as a whole number, for post, blog category and sub-category ids.
    return json::toInt(action.value);
}

// The kinds, in the order of the side menu's codes.
const Row kRows[] = {
    {Kind::Product, 1, 1, 1, "goProduct", nullptr, Menus::CloseAfter, true,
     [](Navigator *nav, QWidget *from, const Action &a) {
         Log::write(QStringLiteral("goByProductID = %1").arg(text(a)));
         nav->openProductById(from, text(a));
     }},
    {Kind::CategoryProducts, 2, 2, 2, "goCat", nullptr, Menus::CloseAfter, true,
     [](Navigator *nav, QWidget *from, const Action &a) {
         Log::write(QStringLiteral("goByCat = %1").arg(text(a)));
         nav->openCategoryProducts(from, text(a), a.title, a.sort);
     }},
    {Kind::WebPage, 3, 3, 3, "goURL", nullptr, Menus::CloseAfter, true,
     [](Navigator *nav, QWidget *from, const Action &a) {
         Log::write(QStringLiteral("goByLink = %1").arg(text(a)));
         nav->openWebPage(from, text(a));
     }},
    {Kind::CustomerOrders, 0, 0, 4, nullptr, nullptr, Menus::CloseAfter, true,
     [](Navigator *nav, QWidget *from, const Action &a) {
         Log::write(QStringLiteral("goCustomerOrders"));
         nav->openCustomerOrders(from, a.title);
     }},
    {Kind::AllProducts, 0, 0, 5, nullptr, nullptr, Menus::CloseAfter, true,
     [](Navigator *nav, QWidget *from, const Action &a) {
         // The fixed category text stands for every product. The action's value becomes the sort
         // order here, not the category.
         const QString everything = QStringLiteral("HAME_MAHSOLAT");
         Log::write(QStringLiteral("goByCat = %1").arg(everything));
         nav->openCategoryProducts(from, everything, a.title, text(a));
     }},
    {Kind::Basket, 0, 0, 6, nullptr, nullptr, Menus::CloseAfter, true,
     [](Navigator *nav, QWidget *from, const Action &) {
         Log::write(QStringLiteral("goBasket"));
         nav->openBasket(from);
     }},
    {Kind::Search, 0, 0, 7, nullptr, nullptr, Menus::CloseAfter, true,
     [](Navigator *nav, QWidget *from, const Action &) {
         Log::write(QStringLiteral("goSearch"));
         nav->openSearch(from);
     }},
    {Kind::Favourites, 0, 0, 9, nullptr, nullptr, Menus::CloseAfter, true,
     [](Navigator *nav, QWidget *from, const Action &) { nav->openFavourites(from); }},
    {Kind::Categories, 0, 0, 10, nullptr, nullptr, Menus::CloseAfter, true,
     [](Navigator *nav, QWidget *from, const Action &) { nav->openCategories(from); }},
    {Kind::Blog, 0, 0, 11, nullptr, nullptr, Menus::CloseAfter, true,
     [](Navigator *nav, QWidget *from, const Action &a) {
         Log::write(QStringLiteral("goBlog"));
         nav->openBlog(from, a.title);
     }},
    {Kind::Login, 0, 0, 12, nullptr, nullptr, Menus::CloseAfter, true,
     [](Navigator *nav, QWidget *from, const Action &) { nav->openLogin(from); }},
    {Kind::Register, 0, 0, 13, nullptr, nullptr, Menus::CloseAfter, true,
     [](Navigator *nav, QWidget *from, const Action &) { nav->openRegister(from); }},
    {Kind::Account, 0, 0, 14, nullptr, nullptr, Menus::CloseFirst, true,
     [](Navigator *nav, QWidget *from, const Action &) { nav->openUserInfo(from); }},
    {Kind::OrderLookup, 0, 0, 15, nullptr, nullptr, Menus::CloseAfter, true,
     [](Navigator *nav, QWidget *from, const Action &) {
         Log::write(QStringLiteral("goByORDER ID"));
         nav->openOrderLookup(from);
     }},
    // The dialler, or the number to copy when nothing here dials, comes over the open menu.
    {Kind::Call, 0, 0, 16, nullptr, nullptr, Menus::StayOpen, false,
     [](Navigator *, QWidget *, const Action &a) {
         platform::SystemOpener::open(LInkMaker::escape(QStringLiteral("telprompt:") + text(a)));
     }},
    {Kind::Wallet, 0, 0, 18, nullptr, &ModulesManager::walletEnabled, Menus::CloseFirst, true,
     [](Navigator *nav, QWidget *from, const Action &) { nav->openWallet(from); }},
    {Kind::Invite, 0, 0, 19, nullptr, &ModulesManager::invateEnabled, Menus::CloseFirst, true,
     [](Navigator *nav, QWidget *from, const Action &a) { nav->invite(from, text(a)); }},
    // The scanner comes over the main page: with the menus closed first, leaving it returns to
    // the page itself.
    {Kind::QrScan, 0, 0, 20, nullptr, &ModulesManager::qrEnabled, Menus::CloseFirst, false,
     [](Navigator *, QWidget *from, const Action &a) {
         platform::ViewController *screen = Navigator::screenOf(from);
         // The only lasting owners of the scanner are the handlers that startScan gives its
         // screen. If no screen is pushed, the scanner is released when this lambda returns.
         std::shared_ptr<QRScanner> scanner = QRScanner::create();
         // When the widget has no screen, the navigation is null and startScan shows nothing.
         scanner->setNvc(screen ? screen->navigationController() : nullptr);
         scanner->setTitle(a.title);
         scanner->startScan();
     }},
    {Kind::BlogPost, 4, 0, 0, "goPost", nullptr, Menus::StayOpen, true,
     [](Navigator *nav, QWidget *from, const Action &a) { nav->openPostById(from, number(a)); }},
    {Kind::BlogCategory, 5, 0, 0, "goCatPost", nullptr, Menus::StayOpen, true,
     [](Navigator *nav, QWidget *from, const Action &a) { nav->openPostList(from, number(a)); }},
    {Kind::SubCategories, 7, 0, 0, nullptr, nullptr, Menus::StayOpen, true,
     [](Navigator *nav, QWidget *from, const Action &a) {
         nav->openCategoryList(from, number(a), a.title);
     }},
};

// The row matching a test; nullptr when none does (Nothing: banner code 6, menu codes 8 and 17,
// unknown codes and targets).
template <typename Test> const Row *find(Test test)
{
    // A linear search; the first matching row wins, and each code is used by one row per source.
    const auto found = std::find_if(std::begin(kRows), std::end(kRows), test);
    return found == std::end(kRows) ? nullptr : &*found;
}

Kind kindOf(const Row *row)
{
    return row ? row->kind : Kind::Nothing;
}

const Row *rowOf(Kind kind)
{
    return find([kind](const Row &row) { return row.kind == kind; });
}

// The row of an action that does something now (its module on, a navigator where it needs one).
const Row *runnable(const Action &action)
{
    const Row *row = rowOf(action.kind);
    // A row without a module function belongs to no module and is always allowed.
    if (!row || (row->module && !row->module()))
        return nullptr;
    return row->usesNavigator && !Navigator::current() ? nullptr : row;
}

} // namespace

Action bannerAction(int code, const QJsonValue &value, const QString &title)
{
    // The code != 0 test matters: banner code 0 would otherwise match CustomerOrders, the first
    // row whose bannerCode is 0.
    const Row *row = find([code](const Row &r) { return code != 0 && r.bannerCode == code; });
    return {kindOf(row), value, title};
}

Action slideAction(int code, const QJsonValue &value)
{
    const Row *row = find([code](const Row &r) { return code != 0 && r.slideCode == code; });
    return {kindOf(row), value};
}

Action menuAction(int code, const QJsonObject &item)
{
    const Row *row = find([code](const Row &r) { return code != 0 && r.menuCode == code; });
    // The value is always taken as text from the item's "value", whatever its JSON type.
    return {kindOf(row), QJsonValue(json::text(item, QStringLiteral("value"))),
            json::text(item, QStringLiteral("title"))};
}

Action linkAction(const QString &target, const QJsonValue &value)
{
    const Row *row = find(
        [&target](const Row &r) { return r.linkTarget && target == QLatin1String(r.linkTarget); });
    // The title is the value as text. linkAction("goCat", "shoes") gives CategoryProducts with
    // value and title "shoes".
    return {kindOf(row), value, json::toText(value)};
}

bool moduleOn(Kind kind)
{
    const Row *row = rowOf(kind);
    // Nothing and any kind without a module count as on.
    return !row || !row->module || row->module();
}

bool run(QWidget *from, const Action &action)
{
    const Row *row = runnable(action);
    if (!row)
        return false;
    // For a row that does not use a navigator, this may be null.
    row->operation(Navigator::current(), from, action);
    return true;
}

void follow(QWidget *from, const Action &action, const std::function<void()> &closeMenus)
{
    // The menus close first even when the action then does nothing (its module off).
    const Row *kind = rowOf(action.kind);
    // The row is looked up apart from runnable, so CloseFirst menus close even when runnable then
    // refuses the action.
    if (kind && kind->menus == Menus::CloseFirst)
        closeMenus();
    const Row *row = runnable(action);
    if (!row)
        return;
    row->operation(Navigator::current(), from, action);
    // CloseAfter menus close only after the operation has run, so the new screen is already on its
    // way.
    if (row->menus == Menus::CloseAfter)
        closeMenus();
}

} // namespace shopaction
