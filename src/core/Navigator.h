#pragma once

#include <QList>
#include <QString>

class ObjProduct;
class QJsonArray;
class QJsonObject;
class QObject;
class QVariant;
class QWidget;
namespace platform {
class ViewController;
} // namespace platform

// The one way a screen or a view opens another screen. Each operation takes the widget that
// asks (a screen, or any view inside one): the new screen is pushed, animated, on the navigation
// controller of the screen that holds it. The application implements it over the storyboard and
// hands each screen its values through the screen's own typed setters.
class Navigator
{
public:
    virtual ~Navigator();

    // The navigator the screens use (installed by the application at start, and by the tests).
    [[nodiscard]] static Navigator *current();
    static void setCurrent(Navigator *navigator);

    // Products and the catalogue.
    virtual void openProductById(QWidget *from, const QVariant &productId) = 0;
    virtual void openProduct(QWidget *from, const ObjProduct &product) = 0;
    virtual void openCategoryProducts(QWidget *from, const QString &slug, const QString &title,
                                      const QString &sort) = 0;
    // The products of the given ids (the favourites).
    virtual void openProductsByIds(QWidget *from, const QJsonArray &ids, const QString &sort) = 0;
    virtual void openCategoryList(QWidget *from, int parentId, const QString &title) = 0;
    // The top-level categories (the shop's own category screen when that module is on).
    virtual void openCategories(QWidget *from) = 0;
    virtual void openFavourites(QWidget *from) = 0;
    virtual void openSearch(QWidget *from) = 0;
    virtual void openVariationChooser(QWidget *from, const ObjProduct &product) = 0;
    // The files of a bought downloadable product.
    virtual void openDownloads(QWidget *from, const ObjProduct &product) = 0;
    // The map picker of a form's map element (element: the form element that takes the place).
    virtual void openMapPicker(QWidget *from, QObject *element, double lat, double lng) = 0;

    // Content.
    virtual void openWebPage(QWidget *from, const QString &address) = 0;
    virtual void openPost(QWidget *from, const QJsonObject &post) = 0;
    virtual void openPostById(QWidget *from, int postId) = 0;
    virtual void openPostList(QWidget *from, int blogCategoryId) = 0;
    virtual void openBlog(QWidget *from, const QString &title) = 0;

    // Basket, orders and wallet.
    virtual void openBasket(QWidget *from) = 0;
    virtual void openCustomerOrders(QWidget *from, const QString &title) = 0;
    virtual void openOrderLookup(QWidget *from) = 0;
    // The wallet (with the wallet module on; without a login the screen toast asks for one).
    virtual void openWallet(QWidget *from) = 0;
    virtual void openWalletCharge(QWidget *from) = 0;

    // The customer.
    virtual void openLogin(QWidget *from) = 0;
    // Registration: the shop's own form when detailed registration is on, else the fixed one.
    virtual void openRegister(QWidget *from) = 0;
    virtual void openEditProfile(QWidget *from) = 0;
    virtual void openChangePassword(QWidget *from) = 0;
    // The account dialog (without a login, the screen toast "لطفا وارد شوید").
    virtual void openUserInfo(QWidget *from) = 0;
    virtual void invite(QWidget *from, const QString &text) = 0;

    // Where a screen hands the customer to another feature's screen, or puts a screen in the
    // place of others, with the navigation controller's own operations.
    // The login asked for on the way to an order: nothing to return to is handed over, so once
    // logged in the app starts again at the main page.
    virtual void openLoginForOrder(QWidget *from) = 0;
    // The order just placed (its tracking code and record): its detail right above the stack's
    // first screen, so that the finished order steps leave the stack.
    virtual void openPlacedOrder(QWidget *from, const QString &trackingCode,
                                 const QJsonObject &order) = 0;
    // After a registration sent from the screen `sent`: the inviter-code screen takes its place
    // and that of the finished screens given (the stack's first screen stays).
    virtual void openInviterCode(platform::ViewController *sent,
                                 const QList<platform::ViewController *> &finished) = 0;
    // The top-level categories (openCategories) in the place of the given screen.
    virtual void openCategoriesInPlaceOf(platform::ViewController *screen) = 0;
    // A screen its caller made itself (a kit's screen such as the QR scanner), pushed above the
    // screen that holds `from`.
    virtual void pushScreen(QWidget *from, platform::ViewController *screen) = 0;
    // Takes the screen off its stack: popped when on top, else removed where it is.
    virtual void closeScreen(platform::ViewController *screen) = 0;
    // A fresh main navigation (the one "NAVIGATION_BUTTON" asks for) over the window's start-up
    // screen, in place of the one that holds `from`.
    virtual void restartAtMainPage(platform::ViewController *from) = 0;

    // The screen that holds a widget (the widget itself when it is a screen).
    [[nodiscard]] static platform::ViewController *screenOf(QWidget *widget);
};

// The values the web page and the post page receive (they live in a library of their own).
class WebPageInput
{
public:
    virtual ~WebPageInput();
    virtual void setStr_url(const QString &address) = 0;
};

class PostPageInput
{
public:
    virtual ~PostPageInput();
    virtual void setPost(const QJsonObject &post) = 0;
    virtual void resetPost() = 0;
    virtual void setPost_id(int postId) = 0;
};
