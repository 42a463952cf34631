/*
 * Keeps the shop settings document current and gives the screens one place to reach the settings,
 * look, formatting and basket helpers. UpdateSetting passes the fetched text to StoredDocument
 * under ShopSettings' key and check, and only a Stored result hands the parsed root to
 * ShopSettings and posts SettingUpdatedNotification. Every other method is a one-line forward to
 * ShopSettings, Look, Formatting or BasketStore, so this class holds no state of its own.
 */
#include "AppSetting.h"

#include "BasketStore.h"
#include "Formatting.h"
#include "Look.h"
#include "ShopRequest.h"

#include <platform/Log.h>
#include <platform/NotificationCenter.h>

#include <QFont>
#include <QImage>

ReplyKind AppSetting::settingsReplyKind()
{
    // A settings request is accepted only as a JSON object carrying "shop_setting"; anything else
    // fails as a reply of the wrong kind before UpdateSetting sees it.
    return ReplyKind::object({QStringLiteral("shop_setting")});
}

StoredDocument::Result AppSetting::UpdateSetting(const QString &text, const QJsonValue &parsed)
{
    QJsonValue root;
    // root is filled by update with the document it parsed (or with parsed, when that was given),
    // so the Stored case below can adopt it without a second parse.
    const auto result = StoredDocument(ShopSettings::PreferenceKey, QStringLiteral("settings"),
                                       ShopSettings::isSettingsDocument)
                            .update(text, &root, parsed);
    switch (result) {
    // A rejected reply changes nothing, logs nothing and posts nothing, so the document already
    // stored stays in force.
    case StoredDocument::Result::Rejected:
        break;
    case StoredDocument::Result::Unchanged:
        // An unchanged document is only logged, so observers of SettingUpdatedNotification hear
        // from a fetch only when the stored document differs.
        platform::Log::write(QStringLiteral("Feach Settings No Update !!"));
        break;
    case StoredDocument::Result::Stored:
        // The readers take the document just parsed rather than parsing the text again.
        ShopSettings::adopt(root);
        platform::Log::write(QStringLiteral("Feach Settings Updated !!"));
        platform::NotificationCenter::defaultCenter().post(SettingUpdatedNotification, this);
        break;
    }
    return result;
}

// ---- Reads of the document ----

bool AppSetting::hasDocument() const
{
    return ShopSettings::hasDocument();
}

QJsonValue AppSetting::getValue(const QString &key) const
{
    return ShopSettings::getValue(key);
}

QString AppSetting::getValueText(const QString &key) const
{
    return ShopSettings::getValueText(key);
}

QJsonValue AppSetting::getStates() const
{
    return ShopSettings::getStates();
}

QStringList AppSetting::getStatesNames() const
{
    return ShopSettings::getStatesNames();
}

QString AppSetting::convertStateID2stateName(const QString &stateId) const
{
    return ShopSettings::convertStateID2stateName(stateId);
}

QJsonValue AppSetting::getSlider() const
{
    return ShopSettings::getSlider();
}

QJsonValue AppSetting::getMainPageElements() const
{
    return ShopSettings::getMainPageElements();
}

QJsonValue AppSetting::getMenu(const QString &position) const
{
    return ShopSettings::getMenu(position);
}

QColor AppSetting::getColor(ColorKey key) const
{
    return ShopSettings::getColor(key);
}

QJsonValue AppSetting::document() const
{
    return ShopSettings::document();
}

QJsonValue AppSetting::getDefaultPrdPic() const
{
    // Each of these three readers returns the raw member under its key and adds no default of its
    // own.
    return ShopSettings::getValue(QStringLiteral("default_product_images"));
}

QJsonValue AppSetting::getCall2Price() const
{
    return ShopSettings::getValue(QStringLiteral("calltoprice_price"));
}

QJsonValue AppSetting::getCall2PriceTell() const
{
    return ShopSettings::getValue(QStringLiteral("calltoprice_tell"));
}

// ---- Look ----

QString AppSetting::getSelectedFont() const
{
    return Look::getSelectedFont();
}

QString AppSetting::getFontName() const
{
    // Returns the same as getSelectedFont: both names read Look's selected font.
    return Look::getSelectedFont();
}

QFont AppSetting::getFont(int size) const
{
    return Look::getFont(size);
}

void AppSetting::setAllFonts(QWidget *view, int size) const
{
    Look::setAllFonts(view, size);
}

// Static, unlike the size overload, because the font is already made and no setting has to be
// read.
void AppSetting::setAllFonts(QWidget *view, const QFont &font)
{
    Look::setAllFonts(view, font);
}

void AppSetting::setNavigationStyle(platform::ViewController *vc) const
{
    Look::setNavigationStyle(vc);
}

void AppSetting::setTabBarStyle(platform::ViewController *vc) const
{
    Look::setTabBarStyle(vc);
}

QImage AppSetting::imageWithColor(const QColor &color, const QRect &bounds) const
{
    return Look::imageWithColor(color, bounds);
}

void AppSetting::preloadImages(const QStringList &addresses) const
{
    Look::preloadImages(addresses);
}

// ---- Formatting ----

QString AppSetting::priceFormator(const QString &price)
{
    return Formatting::priceFormator(price);
}

QString AppSetting::priceSeperatorInt(qint64 value) const
{
    return Formatting::priceSeperatorInt(value);
}

bool AppSetting::IsValidEmail(const QString &text)
{
    return Formatting::IsValidEmail(text);
}

bool AppSetting::IsValidPostCode(const QString &text)
{
    return Formatting::IsValidPostCode(text);
}

bool AppSetting::IsValidPhone(const QString &text)
{
    return Formatting::IsValidPhone(text);
}

// ---- Basket store ----

QJsonArray AppSetting::getBasket() const
{
    return BasketStore::getBasket();
}

qint64 AppSetting::ProductQBasket(int productId) const
{
    return BasketStore::ProductQBasket(productId);
}

void AppSetting::ChangeBasket(int step, int prID, int varID)
{
    BasketStore::ChangeBasket(step, prID, varID);
}

void AppSetting::ChangeBasketForce(int quantity, int prID, int varID)
{
    BasketStore::ChangeBasketForce(quantity, prID, varID);
}

void AppSetting::delfromBasket(int prID, int varID)
{
    BasketStore::delfromBasket(prID, varID);
}

void AppSetting::emptyBasket()
{
    // On a placed order the saved entry is written before this is called, so the order is not lost
    // if the app stops between the two.
    BasketStore::emptyBasket();
}
