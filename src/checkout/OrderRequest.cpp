/*
 * Builds the order request from an address object made from form fields, the items from the saved
 * basket, the customer's login state and the module flags. It then encodes any request as the form
 * body that the checkout calls send.
 */
#include "OrderRequest.h"

#include <core/AppSetting.h>
#include <core/LInkMaker.h>
#include <core/ModulesManager.h>
#include <core/ParseData.h>
#include <core/UserSetting.h>

QJsonObject OrderRequest::address(const Address &fields)
{
    // Without an e-mail the order is the logged-in customer's (their record's e-mail), or a
    // guest's (the placeholder).
    const UserSetting user;
    const QString customerEmail = user.hasLogin() ? user.getEmail() : QString();
    // A logged-in customer with no stored e-mail still gets GuestEmail, the same as a guest.
    const QString defaultEmail = customerEmail.isEmpty() ? GuestEmail : customerEmail;
    return QJsonObject{
        {QStringLiteral("first_name"), fields.firstName},
        {QStringLiteral("last_name"), fields.lastName},
        {QStringLiteral("address_1"), fields.address},
        {QStringLiteral("city"), fields.city},
        {QStringLiteral("state"), fields.state},
        {QStringLiteral("phone"), fields.phone},
        {QStringLiteral("postcode"),
         fields.postcode.isEmpty() ? QStringLiteral("0") : fields.postcode},
        {QStringLiteral("email"), fields.email.isEmpty() ? defaultEmail : fields.email},
        {QStringLiteral("country"), QStringLiteral("IR")},
        {QStringLiteral("address_2"), QString()},
        {QStringLiteral("company"), QString()},
    };
}

QJsonArray OrderRequest::basketItems()
{
    QJsonArray items;
    const ParseData parser;
    // The basket is read at call time, so a request built earlier does not follow later basket
    // changes.
    for (const QJsonValue &line : AppSetting().getBasket())
        items.append(parser.toDic(line));
    return items;
}

QJsonObject OrderRequest::build(const QJsonObject &address, const QString &note)
{
    const UserSetting user;
    QJsonObject request{
        {QStringLiteral("items"), basketItems()},
        {QStringLiteral("shipping"), address},
        {QStringLiteral("billing"), address},
        {QStringLiteral("customer_id"), user.hasLogin() ? user.getUserID() : -1},
        {QStringLiteral("customer_note"), note},
        {QStringLiteral("discount_module"), ModulesManager::discountEnabled()},
        {QStringLiteral("dokan"), ModulesManager::dokanEnabled()},
    };
    // The credentials are read at this moment and added only while logged in, so a later login
    // does not add them to a request already built.
    if (user.hasLogin()) {
        request.insert(QStringLiteral("username"), user.getUsername());
        request.insert(QStringLiteral("password"), user.getPassword());
    }
    return request;
}

QString OrderRequest::body(const QJsonObject &request)
{
    // If JSON encoding fails, "{}" is sent instead of an empty body.
    return QStringLiteral("in=") +
           LInkMaker::escape(ParseData().dic2Json(request).value_or(QStringLiteral("{}")),
                             LInkMaker::Escaping::FormBody);
}
