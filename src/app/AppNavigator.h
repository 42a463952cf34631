/*
 * Declares the application's Navigator: one instance, made current by install, that answers every
 * navigation request from the storyboard "Main".
 */
#pragma once

#include <core/Navigator.h>

namespace app {

// The navigator over the storyboard "Main": it owns the screens' identifiers, makes the screen,
// hands it its values through its typed setters and pushes it on the navigation controller of
// the screen that asked.
class AppNavigator final : public Navigator
{
public:
    // The one instance, installed as the current navigator.
    static AppNavigator &install();

    void openProductById(QWidget *from, const QVariant &productId) override;
    void openProduct(QWidget *from, const ObjProduct &product) override;
    void openCategoryProducts(QWidget *from, const QString &slug, const QString &title,
                              const QString &sort) override;
    void openProductsByIds(QWidget *from, const QJsonArray &ids, const QString &sort) override;
    void openCategoryList(QWidget *from, int parentId, const QString &title) override;
    void openCategories(QWidget *from) override;
    void openFavourites(QWidget *from) override;
    void openSearch(QWidget *from) override;
    void openVariationChooser(QWidget *from, const ObjProduct &product) override;
    void openDownloads(QWidget *from, const ObjProduct &product) override;
    void openMapPicker(QWidget *from, QObject *element, double lat, double lng) override;

    void openWebPage(QWidget *from, const QString &address) override;
    void openPost(QWidget *from, const QJsonObject &post) override;
    void openPostById(QWidget *from, int postId) override;
    void openPostList(QWidget *from, int blogCategoryId) override;
    void openBlog(QWidget *from, const QString &title) override;

    void openBasket(QWidget *from) override;
    void openCustomerOrders(QWidget *from, const QString &title) override;
    void openOrderLookup(QWidget *from) override;
    // Does nothing while the wallet module is off, and only shows a notice when no one is logged
    // in.
    void openWallet(QWidget *from) override;
    void openWalletCharge(QWidget *from) override;

    void openLogin(QWidget *from) override;
    void openRegister(QWidget *from) override;
    void openEditProfile(QWidget *from) override;
    void openChangePassword(QWidget *from) override;
    void openUserInfo(QWidget *from) override;
    void invite(QWidget *from, const QString &text) override;

    // Opens the login with no screen set to return to.
    void openLoginForOrder(QWidget *from) override;
    void openPlacedOrder(QWidget *from, const QString &trackingCode,
                         const QJsonObject &order) override;
    void openInviterCode(platform::ViewController *sent,
                         const QList<platform::ViewController *> &finished) override;
    void openCategoriesInPlaceOf(platform::ViewController *screen) override;
    // Takes ownership of screen: it is deleted when from has no navigation controller.
    void pushScreen(QWidget *from, platform::ViewController *screen) override;
    // Pops screen when it is on top, otherwise takes it out of its stack; a screen in no stack is
    // left alone.
    void closeScreen(platform::ViewController *screen) override;
    void restartAtMainPage(platform::ViewController *from) override;
};

} // namespace app
