/*
 * Builds the shop's request addresses and their JSON arguments on a base address chosen anew on
 * each call from the build kind and the modules. Every builder goes through escape, which turns a
 * text into UTF-8 and percent-escapes each byte that keeps() rejects for the chosen Escaping.
 * withArgument and the body builders write the argument dictionary as compact JSON through
 * ParseData; when that fails they carry an empty JSON text. Only pictureUrl yields a QUrl, and it
 * first keeps any escapes the address already holds.
 */
#include "LInkMaker.h"

#include "BuildInfo.h"
#include "Helper.h"
#include "Json.h"
#include "ModulesManager.h"
#include "ParseData.h"
#include "PrefSetting.h"

#include <platform/Log.h>

#include <string_view>

namespace {

bool isAsciiAlphanumeric(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Decides for each UTF-8 byte whether escape writes it unchanged. FormBody is tested first and
// keeps every byte except '%', '&' and '+', including non-ASCII bytes, so those bytes reach
// fromUtf8 whole. Each other kind starts from the letters, the digits and the kept punctuation,
// then drops its own extra characters.
bool keeps(char c, LInkMaker::Escaping how)
{
    using Escaping = LInkMaker::Escaping;
    if (how == Escaping::FormBody)
        return c != '%' && c != '&' && c != '+';
    if (isAsciiAlphanumeric(c))
        return true;
    // The unreserved and reserved characters of RFC 2396 that the legacy escaping keeps.
    static constexpr std::string_view kept = "-_.!~*'();/?:@&=+$,";
    // A byte outside this list is escaped in all three remaining kinds, and that includes every
    // byte of 0x80 and above, since isAsciiAlphanumeric tests only ASCII ranges.
    if (kept.find(c) == std::string_view::npos)
        return false;
    switch (how) {
    case Escaping::QueryValue:
        return c != '&' && c != '+';
    case Escaping::Base64Value:
        return c != '+' && c != '/' && c != '=';
    // Address reaches this branch and keeps the whole list.
    default:
        return true;
    }
}

} // namespace

QUrl LInkMaker::pictureUrl(QStringView address)
{
    // An empty address gives an empty QUrl without any parsing.
    if (address.isEmpty())
        return {};
    // Outside FormBody, escaping leaves only ASCII, so toUtf8 changes nothing here. StrictMode
    // makes a text the parser cannot take as it stands give an invalid QUrl rather than a
    // corrected one.
    return QUrl::fromEncoded(escapeKeepingEscapes(address).toUtf8(), QUrl::StrictMode);
}

// Splits the text at each "%" that has two hex digits after it. The pieces between those escapes
// are escaped as Address, and the escapes are copied unchanged. For example, "a b%20c%zz" becomes
// "a%20b" + "%20" + "c%25zz".
QString LInkMaker::escapeKeepingEscapes(QStringView address)
{
    const auto isHex = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    QString out;
    qsizetype from = 0;
    // The bound i + 2 < size ends the scan where fewer than two characters follow. A trailing "%"
    // or "%4" therefore falls into the last piece, and its "%" becomes %25.
    for (qsizetype i = 0; i + 2 < address.size(); ++i) {
        if (address[i] == u'%' && isHex(address[i + 1]) && isHex(address[i + 2])) {
            out += escape(address.mid(from, i - from));
            out += address.mid(i, 3);
            from = i + 3;
            // Skips past the two hex digits so that the same escape is not scanned again.
            i += 2;
        }
    }
    out += escape(address.mid(from));
    return out;
}

// Works on the UTF-8 bytes of the text. Each rejected byte becomes "%" and two upper-case hex
// digits, so the output is at most three times the input, which the reserve covers. For example,
// "é" is the bytes C3 A9 and becomes "%C3%A9" as Address, but stays unchanged as FormBody.
QString LInkMaker::escape(QStringView text, Escaping how)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (keeps(c, how)) {
            out += c;
        } else {
            // The unsigned cast makes the shift give a high nibble of 0 to 15, never a negative
            // index, for bytes of 0x80 and above.
            const auto b = static_cast<unsigned char>(c);
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    // Kept bytes are the input's own and escapes are ASCII, so the bytes decode back as the same
    // UTF-8.
    return QString::fromUtf8(out);
}

QString LInkMaker::getBaseUrl() const
{
    // A preview build's stored "base_url" wins even when multi-site is on.
    if (buildinfo::isPreviewBuild())
        return PrefSetting().ReadText(QStringLiteral("base_url"));
    if (ModulesManager::multiSiteEnabled())
        return PrefSetting().ReadText(QStringLiteral("multi_site_selected_domain"));
    return getMainBaseURL();
}

QString LInkMaker::getMainBaseURL() const
{
    return buildinfo::shopAddress();
}

QString LInkMaker::getSetting() const
{
    return QStringLiteral("%1/?GET_setting").arg(getBaseUrl());
}

QString LInkMaker::getProductLink(int productId) const
{
    return QStringLiteral("%1/?p=%2").arg(getBaseUrl()).arg(productId);
}

std::optional<QString> LInkMaker::dicToJsonString(const QJsonObject &dic) const
{
    // Compact: an argument is the same bytes whichever writer made it, and carries no blanks
    // or line breaks into an address.
    return ParseData().dic2Json(dic, ParseData::JsonFormat::Compact);
}

QString LInkMaker::jsonText(const QJsonObject &dic) const
{
    // A dictionary that cannot be written has been logged; the request carries no argument.
    return dicToJsonString(dic).value_or(QString());
}

// Base and path are escaped together as Address, so their "?", "&" and "=" stay query syntax. The
// JSON is escaped as QueryValue, so an "&" or "+" in a customer's text cannot split the query. For
// example, {"user_name":"a+b"} becomes %7B%22user_name%22:%22a%2Bb%22%7D.
QString LInkMaker::withArgument(const QString &path, const QJsonObject &argument) const
{
    return escape(QString(getBaseUrl() + path)) + escape(jsonText(argument), Escaping::QueryValue);
}

// ---- Catalogue ----

QString LInkMaker::getProductBySearch(const QString &word) const
{
    // The base is left unescaped; only the path and the word are escaped.
    return getBaseUrl() + escape(u"/?velmora_product_search&search_word=") +
           escape(word, Escaping::QueryValue);
}

QString LInkMaker::getProductAll(int count, int page, const QString &sort) const
{
    // The caller's sort is escaped with the rest as Address, so its "&" and "=" stay query
    // separators.
    const QString address =
        escape(QStringLiteral("%1/?velmora_product_all&count=%2&page=%3&%4")
                   .arg(getBaseUrl(), QString::number(count), QString::number(page), sort));
    // The address is logged after escaping, as it will be sent.
    platform::Log::write(address);
    return address;
}

QString LInkMaker::getProductByCat(int count, int page, const QString &slug,
                                   const QJsonValue &sort) const
{
    // The slug is a value: nothing in it can add to the query.
    QString address =
        escape(QStringLiteral("%1/?velmora_product_cat&count=%2&page=%3&cat=")
                   .arg(getBaseUrl(), QString::number(count), QString::number(page))) +
        escape(slug, Escaping::QueryValue);
    // Any other sort is read by json::toText. A number adds its digits, while an array or an
    // object adds only "&".
    if (!sort.isUndefined() && !sort.isNull())
        address += escape(QString(u'&' + json::toText(sort)));
    return address;
}

QString LInkMaker::getProductsByID(const QString &ids) const
{
    // There is no "/" between the base and "?". The ids are escaped as Address with the rest, so
    // brackets and quotes become escapes but commas stay.
    return escape(QString(getBaseUrl() + QStringLiteral("?velmora_related&ids=") + ids));
}

QString LInkMaker::getCats() const
{
    return escape(QString(getBaseUrl() + QStringLiteral("/?woocats")));
}

// ---- Reviews ----

QString LInkMaker::sendComments(const QString &email, const QString &name, const QString &comment,
                                const QJsonValue &pid, const QJsonValue &parent) const
{
    // pid and parent keep the JSON kind the caller gave them.
    return withArgument(QStringLiteral("/?scomments_woo&in="),
                        {{QStringLiteral("comment_author_email"), email},
                         {QStringLiteral("comment_author"), name},
                         {QStringLiteral("comment_content"), comment},
                         {QStringLiteral("comment_post_id"), pid},
                         {QStringLiteral("comment_parent"), parent}});
}

QString LInkMaker::getComments(int count, int lastCount, int pid) const
{
    // The numbers go into the JSON as texts, {"Count":"10",...}, whereas getBlogPost sends JSON
    // numbers.
    return withArgument(QStringLiteral("/?gcomments_woo&in="),
                        {{QStringLiteral("Count"), QString::number(count)},
                         {QStringLiteral("LastCount"), QString::number(lastCount)},
                         {QStringLiteral("Post_id"), QString::number(pid)}});
}

// ---- Account ----

QString LInkMaker::getLogin(const QString &userName, const QString &pass) const
{
    return withArgument(
        QStringLiteral("/?GET_login&in="),
        {{QStringLiteral("user_name"), userName}, {QStringLiteral("password"), pass}});
}

QString LInkMaker::getForgetPass(const QString &userName) const
{
    return withArgument(QStringLiteral("/?tovu_forget&in="),
                        {{QStringLiteral("user_name"), userName}});
}

QString LInkMaker::getChangePass(const QString &userName, const QString &passOld,
                                 const QString &passNew) const
{
    return withArgument(QStringLiteral("/?tovu_changepass&in="),
                        {{QStringLiteral("user_name"), userName},
                         {QStringLiteral("old_pass"), passOld},
                         {QStringLiteral("new_pass"), passNew}});
}

QString LInkMaker::getRegisterURL() const
{
    // This address and the other plain "URL" builders below are not escaped.
    return getBaseUrl() + QStringLiteral("/?POST_customer");
}

QString LInkMaker::getRegisterPostParms(const QString &email, const QString &pass,
                                        const QString &name, const QString &family,
                                        const QString &tell, const QString &address,
                                        const QString &cposti, const QString &ostan,
                                        const QString &city) const
{
    // The e-mail fills both "email" and "user_name".
    const QJsonObject customer{
        {QStringLiteral("email"), email},      {QStringLiteral("user_name"), email},
        {QStringLiteral("password"), pass},    {QStringLiteral("first_name"), name},
        {QStringLiteral("last_name"), family}, {QStringLiteral("phone"), tell},
        {QStringLiteral("address"), address},  {QStringLiteral("postcode"), cposti},
        {QStringLiteral("state"), ostan},      {QStringLiteral("city"), city}};
    // FormBody leaves braces, quotes and non-ASCII characters as written. Only '%', '&' and '+'
    // are escaped, so "a+b@x" is sent as "a%2Bb@x".
    return QStringLiteral("in=") + escape(jsonText(customer), Escaping::FormBody);
}

QString LInkMaker::getUserEditURL() const
{
    return getBaseUrl() + QStringLiteral("/?PUT_customer");
}

QString LInkMaker::getUserEditParms(const QJsonValue &customerId, const QString &pass,
                                    const QString &name, const QString &family,
                                    const QString &tell, const QString &address,
                                    const QString &cposti, const QString &ostan,
                                    const QString &city) const
{
    const QJsonObject customer{
        {QStringLiteral("id"), customerId},   {QStringLiteral("password"), pass},
        {QStringLiteral("first_name"), name}, {QStringLiteral("last_name"), family},
        {QStringLiteral("phone"), tell},      {QStringLiteral("address"), address},
        {QStringLiteral("city"), city},       {QStringLiteral("state"), ostan},
        {QStringLiteral("postcode"), cposti}};
    return QStringLiteral("in=") + escape(jsonText(customer), Escaping::FormBody);
}

QString LInkMaker::getLoginWithGoogleURL() const
{
    return getBaseUrl() + QStringLiteral("/?velmora_google_sign_in");
}

QString LInkMaker::getLoginWithGoogleParms(const QString &idToken) const
{
    // "in=" stays "in=" as Address, since '=' is kept. The token JSON is escaped as a query value.
    return escape(u"in=") +
           escape(jsonText({{QStringLiteral("id_token"), idToken}}), Escaping::QueryValue);
}

// ---- Orders ----

QString LInkMaker::getOrderURL() const
{
    return getBaseUrl() + QStringLiteral("/?GET_order");
}

QString LInkMaker::getOrdersParms(const QString &customerId, const QString &orderId) const
{
    QJsonObject filter;
    // Empty texts are left out, so two empty ids give {"filter":{}}.
    if (!customerId.isEmpty())
        filter.insert(QStringLiteral("customer_id"), customerId);
    if (!orderId.isEmpty())
        filter.insert(QStringLiteral("order_id"), orderId);
    return escape(u"in=") +
           escape(jsonText({{QStringLiteral("filter"), filter}}), Escaping::QueryValue);
}

QString LInkMaker::getPeymentMethods() const
{
    return getBaseUrl() + QStringLiteral("/?GET_pay_methods");
}

QString LInkMaker::getShippingMethodsURL() const
{
    return getBaseUrl() + QStringLiteral("/?GET_shipping_methods");
}

QString LInkMaker::getCouponURL() const
{
    return getBaseUrl() + QStringLiteral("/?velmora_coupon");
}

QString LInkMaker::getSubmitOrderURL() const
{
    return getBaseUrl() + QStringLiteral("/?POST_order");
}

QString LInkMaker::getOrderPeyement(qint64 orderId, const QString &orderKey,
                                    const QString &userName, const QString &password) const
{
    // Neither the base nor orderKey is escaped.
    QString address = QStringLiteral("%1/?GET_orderpay&order_id=%2&order_key=%3")
                          .arg(getBaseUrl(), QString::number(orderId), orderKey);
    // An empty user name returns without api_key, even when a password is given.
    if (userName.isEmpty())
        return address;
    // The encoded text is made from the user name, '$' and the password.
    const QString apiKey = Helper::encodeStringTo64(userName + u'$' + password);
    // Base64Value escapes '+', '/' and '=', so "YWI=" is sent as "YWI%3D".
    return address + QStringLiteral("&api_key=") + escape(apiKey, Escaping::Base64Value);
}

// ---- Blog ----

QString LInkMaker::getBlogCats() const
{
    return getBaseUrl() + QStringLiteral("/?cats");
}

QString LInkMaker::getBlogPost(int count, int lastCount) const
{
    // Here the counts go into the JSON as numbers, not texts.
    return withArgument(QStringLiteral("/?gpost&in="), {{QStringLiteral("Count"), count},
                                                        {QStringLiteral("LastCount"), lastCount}});
}

QString LInkMaker::getBlogPostByCat(int count, int lastCount, int cat) const
{
    return withArgument(QStringLiteral("/?gpostcat&in="),
                        {{QStringLiteral("Count"), count},
                         {QStringLiteral("LastCount"), lastCount},
                         {QStringLiteral("Cat"), cat}});
}

QString LInkMaker::getBlogPostByPostID(int postId) const
{
    // The post id goes into the JSON as a text.
    return withArgument(QStringLiteral("/?apost&in="),
                        {{QStringLiteral("post_id"), QString::number(postId)}});
}
