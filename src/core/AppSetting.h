#pragma once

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

// Reader of the shop settings document kept under preference "setting_data". Stateless; create
// one at will. Every read sees the newest stored document: a parsed copy is kept for the whole
// process and dropped whenever "setting_data" is written.
class AppSetting final
{
public:
    static inline const QString SettingUpdatedNotification = QStringLiteral("setting_updated");

    // Stores a newly fetched document and posts "setting_updated" when it differs from the
    // stored one. A reply that is not a settings document (an object with a "shop_setting"
    // list) leaves the stored document in force; an unchanged one is not written again.
    StoredDocument::Result UpdateSetting(const QString &text);
    // True when a settings document is stored.
    [[nodiscard]] bool hasDocument() const;
    // A settings document is an object with its "shop_setting" list; anything else (the JSON of
    // an error reply, a list) would make every setting read as missing.
    [[nodiscard]] static bool isSettingsDocument(const QJsonValue &document);
    // The reply a settings request expects (the shop's settings, a main domain's settings).
    [[nodiscard]] static ReplyKind settingsReplyKind();

    // The "value" of the first "shop_setting" entry with this key, as stored; the text "NULL"
    // when there is none or no usable document.
    [[nodiscard]] QJsonValue getValue(const QString &key) const;
    // getValue as a text ("NULL" when missing).
    [[nodiscard]] QString getValueText(const QString &key) const;

    [[nodiscard]] QJsonValue getStates() const; // undefined without a document
    [[nodiscard]] QStringList getStatesNames() const;
    [[nodiscard]] QString convertStateID2stateName(const QString &stateId) const;
    [[nodiscard]] QJsonValue getSlider() const;
    [[nodiscard]] QJsonValue getMainPageElements() const;
    // The "items" of the first "menu" entry at this position ("1" right, "2" left).
    [[nodiscard]] QJsonValue getMenu(const QString &position) const;

    // "#" + getValue(key) through the hex-colour parser. A missing setting ("#NULL") gives
    // opaque black, as the parser gives for any text it cannot read.
    [[nodiscard]] QColor getColor(const QString &key) const;

    // The parsed document (undefined when missing or unparsable).
    [[nodiscard]] QJsonValue document() const;

    // ---- Look and shared utilities (AppSettingLook.cpp) ----

    // The shared toast: action-bar colours, the app font at 12, 2 seconds, at the top.
    static void showToast(const QString &text);
    // Grouped price text followed by a blank and the currency unit ("DEFAULT_UNIT_APP").
    [[nodiscard]] static QString priceFormator(const QString &price);
    // Grouped decimal text of an amount, without unit.
    [[nodiscard]] QString priceSeperatorInt(qint64 value) const;
    [[nodiscard]] QJsonValue getDefaultPrdPic() const;
    [[nodiscard]] QJsonValue getCall2Price() const;
    [[nodiscard]] QJsonValue getCall2PriceTell() const;

    // The app font name by "DEFAULT_FONT_APP": 1 "WebYekan", 2 "BKoodakBold",
    // 3 "2--TrafficBold", 4 "Nazanin", anything else "IRANSansMobileFaNum-Light".
    [[nodiscard]] QString getSelectedFont() const;
    [[nodiscard]] QString getFontName() const;
    // The app font at a point size (drawn with the installed face that platform::Fonts maps
    // the name to).
    [[nodiscard]] QFont getFont(int size) const;
    // Gives every label, text view, button and text field of the widget tree, the widget itself
    // included, the app font at the size (depth first); other widgets keep their fonts.
    void setAllFonts(QWidget *view, int size) const;
    // The same with a font of the caller's.
    static void setAllFonts(QWidget *view, const QFont &font);
    // The bar of the screen's navigation controller: background "COLOR_GENERAL_ACTIONBAR_BG",
    // items and title "COLOR_GENERAL_ACTIONBAR_TXT", title in the app font at 15.
    void setNavigationStyle(platform::ViewController *vc) const;
    // The bar of the screen's tab bar controller: background "COLOR_GENERAL_TABBAR_BG" (as an
    // image of the bar's size), selected tint "COLOR_GENERAL_TABBAR_SEL", unselected tint
    // "COLOR_GENERAL_TABBAR_TXT", item titles in the app font at 10.
    void setTabBarStyle(platform::ViewController *vc) const;
    // An image of the rectangle's size at the screen's pixel ratio, filled with the colour (not
    // opaque: the colour's alpha stays). Null for an empty rectangle.
    [[nodiscard]] QImage imageWithColor(const QColor &color, const QRect &bounds) const;
    // The whole text is a name, "@", labels of ASCII letters, digits and "-" each followed by
    // ".", and an ending of at least two ASCII letters.
    [[nodiscard]] static bool IsValidEmail(const QString &text);
    // Only the ASCII digits (the empty text passes).
    [[nodiscard]] static bool IsValidPostCode(const QString &text);
    // Exactly 11 ASCII digits.
    [[nodiscard]] static bool IsValidPhone(const QString &text);
    // Starts loading the pictures into the image loader's caches; each address is
    // percent-escaped (legacy address escaping) first. Nothing is reported back.
    void preloadImages(const QStringList &addresses) const;

    // ---- Basket store (AppSettingBasket.cpp) ----
    // The basket lives under preference "basket": one JSON text per (product, variation) pair,
    // {"product_id", "variation_id" (0 for none), "quantity" (at least 1)}, in the order the
    // pairs were first added. Every change reads the whole array and writes it back at once.

    // One stored line as read back. A text that does not parse as an object is not valid and
    // reads as product 0, variation 0, quantity 0: it matches nothing and counts for nothing.
    struct BasketLine
    {
        bool valid = false;
        int product_id = 0;
        int variation_id = 0;
        int quantity = 0;
    };
    [[nodiscard]] static BasketLine readBasketLine(const QJsonValue &lineText);

    // The stored lines, as texts (empty when there are none).
    [[nodiscard]] QJsonArray getBasket() const;
    // Units of a product over all its lines (all its variations together).
    [[nodiscard]] qint64 ProductQBasket(int productId) const;
    // Changes the pair's line by a step; a line that falls below 1 goes, a pair without a line
    // gets one when the step is positive.
    void ChangeBasket(int step, int prID, int varID);
    // Sets the pair's line to the quantity; below 1 the line goes.
    void ChangeBasketForce(int quantity, int prID, int varID);
    // Removes the pair's line.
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
    // Shows a new main navigation as "NAVIGATION_BUTTON" says (0 or missing: "ui_nav_main",
    // 1: "ui_nav_main_tab", any other value: nothing), built from the current settings and
    // login state. It never stacks: everything presented above the window's root screen (the
    // start-up screen, which keeps fetching the settings whenever the application becomes
    // active) is dismissed, the old main navigation and the calling screen included, and the
    // new one is presented on the root. A screen outside any window presents it itself.
    void resetAppToSplash(platform::ViewController *vc) const;
};

inline const QString kSettingMissing = QStringLiteral("NULL");
