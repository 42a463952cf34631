#pragma once

#include "ColorKey.h"
#include "ShopSettings.h"
#include "StoredDocument.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

class QFont;
class QImage;
class ReplyKind;
class QJsonObject;
class QRect;
class QVariant;
class QWidget;
namespace platform {
class NavigationController;
class ViewController;
} // namespace platform

// The shop settings document and the shared operations the screens know by this name. It keeps
// the document up to date (UpdateSetting); the work itself is done by focused pieces, which new
// code may use directly: ShopSettings (reads of the document), Look (font, bars), Toasts (short
// notices), Formatting (prices, input checks) and BasketStore (the stored basket). Stateless;
// create one at will.
class AppSetting final
{
public:
    static inline const QString SettingUpdatedNotification = QStringLiteral("setting_updated");

    // Stores a newly fetched document and posts "setting_updated" when it differs from the
    // stored one. A reply that is not a settings document (an object with a "shop_setting"
    // list) leaves the stored document in force; an unchanged one is not written again. parsed,
    // when defined, is the text already parsed (a settings reply): it is not parsed again.
    StoredDocument::Result
    UpdateSetting(const QString &text,
                  const QJsonValue &parsed = QJsonValue(QJsonValue::Undefined));
    // The reply a settings request expects (the shop's settings, a main domain's settings).
    [[nodiscard]] static ReplyKind settingsReplyKind();

    // ---- Reads of the document (ShopSettings) ----
    [[nodiscard]] bool hasDocument() const;
    [[nodiscard]] QJsonValue getValue(const QString &key) const;
    [[nodiscard]] QString getValueText(const QString &key) const;
    [[nodiscard]] QJsonValue getStates() const;
    [[nodiscard]] QStringList getStatesNames() const;
    [[nodiscard]] QString convertStateID2stateName(const QString &stateId) const;
    [[nodiscard]] QJsonValue getSlider() const;
    [[nodiscard]] QJsonValue getMainPageElements() const;
    [[nodiscard]] QJsonValue getMenu(const QString &position) const;
    [[nodiscard]] QColor getColor(ColorKey key) const;
    [[nodiscard]] QJsonValue document() const;
    // The one-setting readers: "default_product_images", "calltoprice_price" and
    // "calltoprice_tell".
    [[nodiscard]] QJsonValue getDefaultPrdPic() const;
    [[nodiscard]] QJsonValue getCall2Price() const;
    [[nodiscard]] QJsonValue getCall2PriceTell() const;

    // ---- Look ----
    [[nodiscard]] QString getSelectedFont() const;
    [[nodiscard]] QString getFontName() const;
    [[nodiscard]] QFont getFont(int size) const;
    void setAllFonts(QWidget *view, int size) const;
    static void setAllFonts(QWidget *view, const QFont &font);
    void setNavigationStyle(platform::ViewController *vc) const;
    void setTabBarStyle(platform::ViewController *vc) const;
    [[nodiscard]] QImage imageWithColor(const QColor &color, const QRect &bounds) const;
    void preloadImages(const QStringList &addresses) const;

    // ---- Formatting ----
    [[nodiscard]] static QString priceFormator(const QString &price);
    [[nodiscard]] QString priceSeperatorInt(qint64 value) const;
    [[nodiscard]] static bool IsValidEmail(const QString &text);
    [[nodiscard]] static bool IsValidPostCode(const QString &text);
    [[nodiscard]] static bool IsValidPhone(const QString &text);

    // ---- Basket store (BasketStore) ----
    [[nodiscard]] QJsonArray getBasket() const;
    [[nodiscard]] qint64 ProductQBasket(int productId) const;
    void ChangeBasket(int step, int prID, int varID);
    void ChangeBasketForce(int quantity, int prID, int varID);
    void delfromBasket(int prID, int varID);
    void emptyBasket();

    // ---- Navigation operations (AppSettingNavigation.cpp) ----
    // Thin forwards to Navigator::current() (Navigator.h), which makes the screen, hands it its
    // values through its typed setters and pushes it on the given navigation controller.
    void goPostListByCat(int catId, platform::NavigationController *navc) const;
    void goPostByPost(const QJsonObject &post, platform::NavigationController *navc) const;
    // A post handed over earlier is cleared, so the post page fetches the post by its id.
    void goPostByPostID(int postId, platform::NavigationController *navc) const;
    void goWebView(const QString &url, platform::NavigationController *navc) const;
    void goProduct(const QVariant &pid, platform::NavigationController *navc) const;
    void goCatListByParentID(int parentId, const QString &title,
                             platform::NavigationController *navc) const;
    void goBasket(platform::NavigationController *navc) const;
    void goCharge(platform::NavigationController *navc) const;
    // The start-up screens' segue to the main page as "NAVIGATION_BUTTON" says: "goMainPage"
    // (0 or missing), "goTabedMain" (1); empty for any other value (the screen stays).
    [[nodiscard]] QString mainPageSegue() const;
    // The storyboard identifier of that main navigation: "ui_nav_main", "ui_nav_main_tab" or
    // empty.
    [[nodiscard]] QString mainPageScreen() const;
    // Shows a new main navigation as "NAVIGATION_BUTTON" says (0 or missing: "ui_nav_main",
    // 1: "ui_nav_main_tab", any other value: nothing), built from the current settings and
    // login state. It never stacks: everything presented above the window's root screen (the
    // start-up screen, which keeps fetching the settings whenever the application becomes
    // active) is dismissed, the old main navigation and the calling screen included, and the
    // new one is presented on the root. A screen outside any window presents it itself. The
    // navigator does it (Navigator::restartAtMainPage).
    void resetAppToSplash(platform::ViewController *vc) const;
};
