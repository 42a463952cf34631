// Customer accounts: password login ("/?GET_login"), forgotten password ("/?tovu_forget"),
// password change ("/?tovu_changepass"), registration ("/?POST_customer"), profile edit
// ("/?PUT_customer") and Google sign-in ("/?velmora_google_sign_in"), plus the stand-in
// Google sign-in service that the app signs in with (IdentityProvider, under /oauth/).
// Arguments arrive as the JSON text of "in", decoded as PHP decodes a query or form.
// Password checks are counted per client (LoginAttempts): past too many failures a client's
// logins are refused for a while.
#include "Families.h"

#include "demoshop/Customers.h"
#include "demoshop/IdentityProvider.h"
#include "demoshop/LoginAttempts.h"
#include "demoshop/Router.h"
#include "demoshop/Shop.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace demoshop {

namespace {

// A member read as text whether it came as a text or a number.
std::string text(const QJsonObject &in, const char *key)
{
    const QJsonValue value = in.value(QLatin1String(key));
    if (value.isDouble())
        return QString::number(value.toInteger()).toStdString();
    return value.toString().toStdString();
}

long long integer(const QJsonObject &in, const char *key)
{
    const QJsonValue value = in.value(QLatin1String(key));
    return value.isDouble() ? value.toInteger() : value.toString().trimmed().toLongLong();
}

CustomerDetails detailsOf(const QJsonObject &in)
{
    return CustomerDetails{text(in, "first_name"), text(in, "last_name"), text(in, "phone"),
                           text(in, "address"),    text(in, "city"),      text(in, "state"),
                           text(in, "postcode")};
}

Reply answer(QJsonObject object)
{
    return Reply::json(QJsonDocument(object));
}

Reply failure(int code, const QString &message)
{
    return answer({{QStringLiteral("error"), code}, {QStringLiteral("msg"), message}});
}

// What a PHP handler echoes: a bare text.
Reply bare(const char *body)
{
    return Reply::content(body, "text/html; charset=utf-8");
}

Reply withCustomer(const Customer &customer)
{
    return answer(
        {{QStringLiteral("error"), 1}, {QStringLiteral("customer"), Customers::record(customer)}});
}

// "GET_login": the customer record for a right user name and password.
Reply passwordLogin(const ShopRequest &request, Customers &customers, Shop &shop)
{
    const QJsonObject in = request.jsonArgument().object();
    const std::string userName = text(in, "user_name");
    if (userName.empty())
        return failure(-2, QStringLiteral("نام کاربری را وارد کنید"));
    Customer customer;
    if (const auto refusal = shop.loginAttempts().logIn(request.client, customers, userName,
                                                        text(in, "password"), &customer))
        return failure(refusal->code, refusal->message);
    return withCustomer(customer);
}

// "tovu_forget": "1" when a reset went out to the user name's account.
Reply forgottenPassword(const ShopRequest &request, Customers &customers)
{
    const QJsonObject in = request.jsonArgument().object();
    return bare(customers.requestPasswordReset(text(in, "user_name")) ? "1" : "0");
}

// "tovu_changepass": a new password against the old one.
Reply changePassword(const ShopRequest &request, Customers &customers, Shop &shop)
{
    const QJsonObject in = request.jsonArgument().object();
    const std::string newPassword = text(in, "new_pass");
    Customer customer;
    if (newPassword.empty() ||
        shop.loginAttempts().checkPassword(request.client, customers, text(in, "user_name"),
                                           text(in, "old_pass"),
                                           &customer) != Customers::PasswordCheck::Correct)
        return bare("0");
    return bare(customers.setPassword(customer.id, newPassword) ? "1" : "0");
}

// "POST_customer": a new account.
Reply registerCustomer(const ShopRequest &request, Customers &customers)
{
    const QJsonDocument document = request.jsonArgument();
    if (!document.isObject())
        return failure(0, QStringLiteral("اطلاعات ارسال شده خوانا نیست"));
    const QJsonObject in = document.object();
    const std::string email = text(in, "email");
    const Customers::Created created =
        customers.create(text(in, "user_name"), email, text(in, "password"), detailsOf(in));
    switch (created.error) {
    case Customers::CreateError::BadEmail:
        return failure(-2, QStringLiteral("ایمیل صحیح نیست"));
    case Customers::CreateError::Taken:
        return failure(-2, QStringLiteral("این ایمیل قبلا ثبت شده است"));
    case Customers::CreateError::EmptyPassword:
        return failure(0, QStringLiteral("رمز عبور را وارد کنید"));
    case Customers::CreateError::None:
        break;
    }
    return withCustomer(*created.customer);
}

// "PUT_customer": the profile's details changed by the customer.
Reply editCustomer(const ShopRequest &request, Customers &customers)
{
    const QJsonDocument document = request.jsonArgument();
    if (!document.isObject())
        return failure(0, QStringLiteral("اطلاعات ارسال شده خوانا نیست"));
    const QJsonObject in = document.object();
    const std::optional<Customer> customer = customers.byId(integer(in, "id"));
    if (!customer)
        return failure(-2, QStringLiteral("حساب کاربری پیدا نشد"));
    // Only the customer may change the record: the request carries their credential.
    if (!customers.acceptsCredential(*customer, text(in, "password")))
        return failure(-3, QStringLiteral("رمز عبور اشتباه است"));
    if (!customers.updateDetails(customer->id, detailsOf(in)))
        return failure(-2, QStringLiteral("حساب کاربری پیدا نشد"));
    return withCustomer(*customers.byId(customer->id));
}

// "velmora_google_sign_in": the account of a verified Google identity, linked or made on the
// first sign-in.
Reply googleSignIn(const ShopRequest &request, Customers &customers,
                   const IdentityProvider &provider, Shop &shop)
{
    const QJsonObject in = request.jsonArgument().object();
    const IdentityProvider::Verified verified =
        provider.verify(text(in, "id_token"), shop.baseUrl(), QDateTime::currentSecsSinceEpoch());
    if (verified.error != IdentityProvider::TokenError::None)
        return failure(0, QStringLiteral("ورود با حساب گوگل تایید نشد"));
    const IdentityProvider::Claims &claims = verified.claims;
    bool created = false;
    std::optional<Customer> customer = customers.byGoogleId(claims.subject);
    if (!customer && claims.emailVerified) {
        // An account of the same, verified e-mail is the customer's own: it is linked.
        customer = customers.byLogin(claims.email);
        if (customer) {
            customers.linkGoogle(customer->id, claims.subject);
            customer = customers.byId(customer->id);
        }
    }
    if (!customer) {
        if (!claims.emailVerified)
            return failure(0, QStringLiteral("ایمیل حساب گوگل تایید نشده است"));
        customer = customers.createFromGoogle(claims.email, claims.subject, claims.givenName,
                                              claims.familyName);
        created = true;
    }
    if (!customer)
        return failure(0, QStringLiteral("ساخت حساب کاربری انجام نشد"));
    return answer({{QStringLiteral("error"), 1},
                   {QStringLiteral("new_registered"), created ? 1 : 0},
                   {QStringLiteral("customer"), Customers::record(*customer)},
                   {QStringLiteral("meta"), Customers::meta(*customer)}});
}

} // namespace

void addAccountHandlers(Router &router, Shop &shop)
{
    auto customers = std::make_shared<Customers>(shop.database());
    auto provider = IdentityProvider::fromDataFile(shop.readDataFile("identity.json"));

    router.add("GET_login", [customers, &shop](const ShopRequest &request) {
        return passwordLogin(request, *customers, shop);
    });
    router.add("tovu_forget", [customers](const ShopRequest &request) {
        return forgottenPassword(request, *customers);
    });
    router.add("tovu_changepass", [customers, &shop](const ShopRequest &request) {
        return changePassword(request, *customers, shop);
    });
    router.add("POST_customer", [customers](const ShopRequest &request) {
        return registerCustomer(request, *customers);
    });
    router.add("PUT_customer", [customers](const ShopRequest &request) {
        return editCustomer(request, *customers);
    });
    router.add("velmora_google_sign_in", [customers, provider, &shop](const ShopRequest &request) {
        return googleSignIn(request, *customers, *provider, shop);
    });

    router.add("/oauth/authorize", [provider, &shop](const ShopRequest &request) {
        return provider->authorize(request, shop.baseUrl());
    });
    router.add("/oauth/token", [provider, &shop](const ShopRequest &request) {
        return provider->token(request, shop.baseUrl());
    });
    router.addPrefix("/oauth/picture/", [provider](const ShopRequest &request) {
        return provider->picture(request);
    });
}

} // namespace demoshop
