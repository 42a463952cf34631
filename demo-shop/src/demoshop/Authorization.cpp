/*
 * Checks HTTP Basic credentials on a shop request against the customer store and builds
 * WordPress-style REST error replies. authorizedCustomer decodes the credentials, splits them into
 * user and password and asks Customers to find and accept them; any failing step yields no
 * customer.
 */
#include "Authorization.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <string_view>

namespace demoshop {

std::optional<Customer> authorizedCustomer(const ShopRequest &request, Customers &customers)
{
    const std::string header = request.header("Authorization");
    constexpr std::string_view Scheme = "Basic ";
    // The scheme check is case-sensitive, and a header of just "Basic " with nothing after it
    // fails the size test.
    if (header.size() <= Scheme.size() || header.compare(0, Scheme.size(), Scheme) != 0)
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(header.substr(Scheme.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const qsizetype colon = decoded.decoded.indexOf(':');
    // A colon at index 0 means an empty user name and -1 means no colon, so both are refused; only
    // the first colon splits, so the password may hold more colons.
    if (colon <= 0)
        return std::nullopt;
    const std::string user = decoded.decoded.left(colon).toStdString();
    const std::string password = decoded.decoded.mid(colon + 1).toStdString();
    std::optional<Customer> customer = customers.byLogin(user);
    if (!customer || !customers.acceptsCredential(*customer, password))
        return std::nullopt;
    return customer;
}

Reply restError(int status, const char *code, const QString &message)
{
    return Reply::json(
        QJsonDocument(QJsonObject{
            {QStringLiteral("code"), QString::fromLatin1(code)},
            {QStringLiteral("message"), message},
            {QStringLiteral("data"), QJsonObject{{QStringLiteral("status"), status}}}}),
        status);
}

Reply notAllowed()
{
    return restError(401, "rest_forbidden",
                     QStringLiteral("Sorry, you are not allowed to do that."));
}

} // namespace demoshop
