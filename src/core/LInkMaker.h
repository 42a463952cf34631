#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QStringView>

#include <optional>

// Builds the shop's request addresses on the shop base address (asked anew on every call), and
// the "in=" JSON arguments of most of them. Stateless; create one per use.
class LInkMaker final
{
public:
    // How a text is percent-escaped (UTF-8 bytes as "%" and two upper-case hex digits).
    enum class Escaping {
        // The legacy URL escaping: everything but the ASCII letters and digits and
        // - _ . ! ~ * ' ( ) ; / ? : @ & = + $ , is escaped.
        Address,
        // A value inside a query or an escaped form body: as Address, and "&" and "+" escaped
        // too, since the shop's form decoding would split on the one and read the other as a
        // blank.
        QueryValue,
        // A JSON text sent unescaped as a form body: only "%", "&" and "+" are escaped, so that
        // the shop's form decoding gives back exactly the text.
        FormBody,
        // A Base64 value in a query: as Address, and "+", "/" and "=" escaped too.
        Base64Value,
    };
    // The one escaping function of every builder.
    [[nodiscard]] static QString escape(QStringView text, Escaping how = Escaping::Address);
    // The address of a picture named by the shop: escaped as Address, except that escapes the
    // address already carries stay as they are (escaping them again would name another file).
    [[nodiscard]] static QUrl pictureUrl(QStringView address);
    // Escaped as Address, keeping every escape ("%" and two hex digits) the text already holds.
    [[nodiscard]] static QString escapeKeepingEscapes(QStringView text);

    // The root of every shop request: a preview build's "base_url", else the chosen sub-site,
    // else the build's fixed shop address.
    [[nodiscard]] QString getBaseUrl() const;
    // The build's fixed shop address, whatever the build kind and modules.
    [[nodiscard]] QString getMainBaseURL() const;
    // The shop settings document.
    [[nodiscard]] QString getSetting() const;
    // A product's share address (not escaped).
    [[nodiscard]] QString getProductLink(int productId) const;

    // ---- Catalogue (GET) ----
    // The base followed by the escaped search path; the base itself stays as it is.
    [[nodiscard]] QString getProductBySearch(const QString &word) const;
    // The sort is a query text of the caller ("orderby=price&order=asc"). Logs the address.
    [[nodiscard]] QString getProductAll(int count, int page, const QString &sort) const;
    // A sort that is undefined or null leaves out the "&" and sort part. The slug is escaped
    // as a value ("&" and "+" too).
    [[nodiscard]] QString getProductByCat(int count, int page, const QString &slug,
                                          const QJsonValue &sort) const;
    // ids: a text such as the JSON text of a list of ids.
    [[nodiscard]] QString getProductsByID(const QString &ids) const;
    [[nodiscard]] QString getCats() const;

    // ---- Reviews (GET) ----
    // Product and parent ids go into the JSON as the caller gives them (texts stay texts).
    [[nodiscard]] QString sendComments(const QString &email, const QString &name,
                                       const QString &comment, const QJsonValue &pid,
                                       const QJsonValue &parent) const;
    [[nodiscard]] QString getComments(int count, int lastCount, int pid) const;

    // ---- Account ----
    [[nodiscard]] QString getLogin(const QString &userName, const QString &pass) const;
    [[nodiscard]] QString getForgetPass(const QString &userName) const;
    [[nodiscard]] QString getChangePass(const QString &userName, const QString &passOld,
                                        const QString &passNew) const;
    [[nodiscard]] QString getRegisterURL() const;
    // POST body: "in=" and the JSON of the new customer (the e-mail is also the user name).
    [[nodiscard]] QString getRegisterPostParms(const QString &email, const QString &pass,
                                               const QString &name, const QString &family,
                                               const QString &tell, const QString &address,
                                               const QString &cposti, const QString &ostan,
                                               const QString &city) const;
    [[nodiscard]] QString getUserEditURL() const;
    // POST body: "in=" and the JSON of the edited customer; the id as the caller gives it.
    [[nodiscard]] QString getUserEditParms(const QJsonValue &customerId, const QString &pass,
                                           const QString &name, const QString &family,
                                           const QString &tell, const QString &address,
                                           const QString &cposti, const QString &ostan,
                                           const QString &city) const;
    [[nodiscard]] QString getLoginWithGoogleURL() const;
    // POST body, escaped as a whole.
    [[nodiscard]] QString getLoginWithGoogleParms(const QString &idToken) const;

    // ---- Orders (POST) ----
    [[nodiscard]] QString getOrderURL() const;
    // POST body, escaped as a whole: {"filter": {...}} holding "customer_id" and "order_id"
    // only when their texts are not empty.
    [[nodiscard]] QString getOrdersParms(const QString &customerId, const QString &orderId) const;
    [[nodiscard]] QString getPeymentMethods() const;
    [[nodiscard]] QString getShippingMethodsURL() const;
    [[nodiscard]] QString getCouponURL() const;
    [[nodiscard]] QString getSubmitOrderURL() const;
    // The shop's payment page of an order, opened in the system browser. With a user name, the
    // Base64 of "user$password" follows as "api_key" (its "+", "/" and "=" escaped).
    [[nodiscard]] QString getOrderPeyement(qint64 orderId, const QString &orderKey,
                                           const QString &userName, const QString &password) const;

    // ---- Blog (GET) ----
    [[nodiscard]] QString getBlogCats() const;
    [[nodiscard]] QString getBlogPost(int count, int lastCount) const;
    [[nodiscard]] QString getBlogPostByCat(int count, int lastCount, int cat) const;
    [[nodiscard]] QString getBlogPostByPostID(int postId) const;

    // ---- Maker's panel of a preview build (LInkMakerPanel.cpp) ----
    // On the panel host, the build setting "PANEL_URL" (without a trailing "/").
    [[nodiscard]] QString getDemoApps() const;
    [[nodiscard]] QString getTestUrl() const;
    // The sign-in body "email=...&app_key=...", each value escaped as a query value, so that
    // an "&", "+" or "=" in it reaches the panel as typed.
    [[nodiscard]] QString getTestParms(const QString &email, const QString &appKey) const;

    // The compact JSON text of a dictionary ({"user_name":"ali@shop.ir"}); none (and a log
    // line) when it cannot be written.
    [[nodiscard]] std::optional<QString> dicToJsonString(const QJsonObject &dic) const;

private:
    // base + escape(path) + escape(json of argument, QueryValue): an "in=" argument in a query.
    [[nodiscard]] QString withArgument(const QString &path, const QJsonObject &argument) const;
    [[nodiscard]] QString jsonText(const QJsonObject &dic) const;
};
