// The shop's own forms (the detailed registration and order form modules): the two form
// documents ("/dravik/get_order_form", "/dravik/get_register_form"), the module's login
// ("//dravik/login_register_form"), password recovery by SMS ("/dravik/generate_password"),
// the SMS check of a mobile number ("/dravik/register_sms"), registration ("/dravik?register")
// and profile edit ("/dravik?user_edit"). Answers of the registration form that are not part
// of the customer record are kept as the customer's meta.
//
// SMS messages are not sent anywhere: the shop keeps the last code of each number in its
// outbox and writes a line to its standard error. The reply never carries the code (the code
// proves that the customer holds the number); tests read the outbox at "/demo/sms_outbox",
// which exists only with Options::testHooks.
// The app sends the code the customer typed back (in={"mobile", "code"}); a registration whose
// form checks the mobile number by SMS is refused unless that very number's code came back
// right.
#include "Families.h"

#include "demoshop/CustomerMeta.h"
#include "demoshop/Customers.h"
#include "demoshop/LoginAttempts.h"
#include "demoshop/Router.h"
#include "demoshop/Shop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cstdio>
#include <map>
#include <set>
#include <memory>
#include <mutex>

namespace demoshop {

namespace {

// The registration answers that make the customer record; everything else is meta.
const QStringList kAccountKeys{QStringLiteral("user_login"), QStringLiteral("user_pass"),
                               QStringLiteral("user_email"), QStringLiteral("ID")};

std::string text(const QJsonObject &in, const char *key)
{
    const QJsonValue value = in.value(QLatin1String(key));
    if (value.isDouble())
        return QString::number(value.toInteger()).toStdString();
    return value.toString().toStdString();
}

// The record's details from the form's answers, under the names the shop's user meta uses.
CustomerDetails detailsOf(const QJsonObject &in, const Customer *current)
{
    const auto pick = [&in](const char *key, const std::string &kept) {
        return in.contains(QLatin1String(key)) ? text(in, key) : kept;
    };
    const Customer none;
    const Customer &c = current ? *current : none;
    return CustomerDetails{
        pick("first_name", c.firstName),     pick("last_name", c.lastName),
        pick("billing_phone", c.phone),      pick("billing_address_1", c.address),
        pick("billing_city", c.city),        pick("billing_state", c.state),
        pick("billing_postcode", c.postcode)};
}

QJsonObject metaOf(const QJsonObject &in)
{
    QJsonObject meta;
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (!kAccountKeys.contains(it.key()))
            meta.insert(it.key(), it.value());
    }
    return meta;
}

Reply result(QJsonObject object)
{
    return Reply::json(QJsonDocument(QJsonObject{{QStringLiteral("result"), object}}));
}

Reply refused(const QString &message)
{
    return result({{QStringLiteral("status"), false}, {QStringLiteral("msg"), message}});
}

// Codes sent by SMS, by mobile number, and the numbers whose code came back right.
struct Outbox
{
    // Wrong codes after which a sent code is void (a new one must be sent).
    static constexpr int MaxWrongCodes = 5;

    std::mutex mutex;
    std::map<std::string, int> codes;
    std::map<std::string, int> wrongCodes;
    std::set<std::string> confirmed;
};

bool isMobile(const std::string &number)
{
    return number.size() == 11 && number.find_first_not_of("0123456789") == std::string::npos;
}

// What the form handlers keep between requests.
struct FormState
{
    explicit FormState(Database &database)
        : customers(database)
        , meta(database)
    {
    }

    Customers customers;
    CustomerMeta meta;
    Outbox outbox;
};

// A form document of the data folder, as it is.
Router::Handler formDocument(Shop &shop, const char *file)
{
    return [&shop, file](const ShopRequest &) {
        const std::optional<std::string> text = shop.readDataFile(file);
        return text ? Reply::json(*text) : Reply::error(500, std::string(file) + " missing");
    };
}

// The customer's whole meta: the record's fields and the form's own answers.
QJsonObject fullMeta(const Customer &customer, CustomerMeta &meta)
{
    QJsonObject all = Customers::meta(customer);
    const QJsonObject own = meta.read(customer.id);
    for (auto it = own.begin(); it != own.end(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

Reply loginError(int code, const QString &message)
{
    return Reply::json(QJsonDocument(
        QJsonObject{{QStringLiteral("error"), code}, {QStringLiteral("msg"), message}}));
}

// "login_register_form": the customer record and meta for a right user name and password.
Reply formLogin(const ShopRequest &request, FormState &state, Shop &shop)
{
    const QJsonObject in = request.jsonArgument().object();
    Customer customer;
    if (const auto refusal =
            shop.loginAttempts().logIn(request.client, state.customers, text(in, "user_name"),
                                       text(in, "password"), &customer))
        return loginError(refusal->code, refusal->message);
    return Reply::json(
        QJsonDocument(QJsonObject{{QStringLiteral("error"), 1},
                                  {QStringLiteral("msg"), QStringLiteral("خوش آمدید")},
                                  {QStringLiteral("customer"), Customers::record(customer)},
                                  {QStringLiteral("meta"), fullMeta(customer, state.meta)}}));
}

// "generate_password": a password reset for the user name's account.
Reply generatePassword(const ShopRequest &request, FormState &state)
{
    const QJsonObject in = request.jsonArgument().object();
    if (!state.customers.requestPasswordReset(text(in, "username")))
        return refused(QStringLiteral("نام کاربری وجود ندارد"));
    return result({{QStringLiteral("status"), true}});
}

// The code the customer typed: right once confirms the number; too many wrong ones void the
// code.
Reply checkSmsCode(const std::string &mobile, const std::string &typed, Outbox &outbox)
{
    std::lock_guard lock(outbox.mutex);
    const auto sent = outbox.codes.find(mobile);
    if (sent != outbox.codes.end() && typed == std::to_string(sent->second)) {
        outbox.confirmed.insert(mobile);
        return result({{QStringLiteral("status"), true}});
    }
    if (sent != outbox.codes.end() && ++outbox.wrongCodes[mobile] >= Outbox::MaxWrongCodes) {
        outbox.codes.erase(sent);
        outbox.wrongCodes.erase(mobile);
    }
    return refused(QStringLiteral("کد اشتباه است"));
}

Reply sendSmsCode(const std::string &mobile, Outbox &outbox)
{
    const int code = QRandomGenerator::global()->bounded(10000, 100000);
    {
        std::lock_guard lock(outbox.mutex);
        outbox.codes[mobile] = code;
        outbox.wrongCodes.erase(mobile);
    }
    std::fprintf(stderr, "demo-shop: SMS to %s: code %d\n", mobile.c_str(), code);
    return result({{QStringLiteral("status"), true}});
}

// "register_sms": a code sent to the mobile number, or the typed code checked.
Reply registerSms(const ShopRequest &request, Outbox &outbox)
{
    const QJsonObject in = request.jsonArgument().object();
    const std::string mobile = text(in, "mobile");
    if (!isMobile(mobile))
        return Reply::json(QJsonDocument(QJsonObject{{QStringLiteral("result"), QJsonArray()}}));
    if (in.contains(QStringLiteral("code")))
        return checkSmsCode(mobile, text(in, "code"), outbox);
    return sendSmsCode(mobile, outbox);
}

// The codes sent so far, by number (for tests).
Reply smsOutbox(Outbox &outbox)
{
    QJsonObject codes;
    std::lock_guard lock(outbox.mutex);
    for (const auto &[mobile, code] : outbox.codes)
        codes.insert(QString::fromStdString(mobile), code);
    return Reply::json(QJsonDocument(codes));
}

// The registration form's SMS check: when the form asks for it, the mobile answer must be a
// number whose code came back.
bool smsCheckPassed(const QJsonObject &in, Outbox &outbox, Shop &shop)
{
    const QJsonObject form =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(shop.readDataFile("register_form.json").value_or("")))
            .object();
    const QJsonObject sms = form.value(QStringLiteral("dravik_sms")).toObject();
    if (sms.value(QStringLiteral("enable")).toInt() != 1)
        return true;
    const std::string field = sms.value(QStringLiteral("field")).toString().toStdString();
    std::lock_guard lock(outbox.mutex);
    return outbox.confirmed.count(text(in, field.c_str())) != 0;
}

// "?register": a new account from the registration form's answers.
Reply formRegister(const QJsonObject &in, FormState &state, Shop &shop)
{
    if (!smsCheckPassed(in, state.outbox, shop))
        return refused(QStringLiteral("شماره موبایل تایید نشده است"));
    const Customers::Created created =
        state.customers.create(text(in, "user_login"), text(in, "user_email"),
                               text(in, "user_pass"), detailsOf(in, nullptr));
    switch (created.error) {
    case Customers::CreateError::BadEmail:
        return refused(QStringLiteral("ایمیل صحیح نیست"));
    case Customers::CreateError::Taken:
        return refused(QStringLiteral("این نام کاربری یا ایمیل قبلا ثبت شده است"));
    case Customers::CreateError::EmptyPassword:
        return refused(QStringLiteral("رمز عبور را وارد کنید"));
    case Customers::CreateError::None:
        break;
    }
    state.meta.merge(created.customer->id, metaOf(in));
    return result({{QStringLiteral("status"), true},
                   {QStringLiteral("customer"), Customers::record(*created.customer)}});
}

// "?user_edit": the profile's answers changed by the customer.
Reply formUserEdit(const QJsonObject &in, FormState &state)
{
    const QJsonValue id = in.value(QStringLiteral("ID"));
    const std::optional<Customer> customer =
        id.isDouble() ? state.customers.byId(id.toInteger()) : std::nullopt;
    if (!customer)
        return refused(QStringLiteral("حساب کاربری پیدا نشد"));
    // Only the customer may change the record: the request carries their credential.
    if (!state.customers.acceptsCredential(*customer, text(in, "user_pass")))
        return refused(QStringLiteral("رمز عبور اشتباه است"));
    if (!state.customers.updateDetails(customer->id, detailsOf(in, &*customer)))
        return refused(QStringLiteral("حساب کاربری پیدا نشد"));
    state.meta.merge(customer->id, metaOf(in));
    const Customer updated = *state.customers.byId(customer->id);
    return result({{QStringLiteral("status"), true},
                   {QStringLiteral("customer"), Customers::record(updated)},
                   {QStringLiteral("meta"), fullMeta(updated, state.meta)}});
}

// "/dravik?<action>": registration and profile edit.
Reply formAction(const ShopRequest &request, FormState &state, Shop &shop)
{
    const QJsonDocument argument = request.jsonArgument();
    if (!argument.isObject())
        return refused(QStringLiteral("اطلاعات ارسال شده خوانا نیست"));
    const std::string action = request.query.firstKey();
    if (action == "register")
        return formRegister(argument.object(), state, shop);
    if (action == "user_edit")
        return formUserEdit(argument.object(), state);
    return Reply::error(404, "unknown action: " + action);
}

} // namespace

void addFormHandlers(Router &router, Shop &shop)
{
    auto state = std::make_shared<FormState>(shop.database());

    router.add("/dravik/get_order_form", formDocument(shop, "order_form.json"));
    router.add("/dravik/get_register_form", formDocument(shop, "register_form.json"));

    const auto login = [state, &shop](const ShopRequest &request) {
        return formLogin(request, *state, shop);
    };
    // The app asks for the path with two slashes; HTTP clients (Qt's among them) send it with
    // one, and the shop, like a PHP server, takes either.
    router.add("//dravik/login_register_form", login);
    router.add("/dravik/login_register_form", login);

    router.add("/dravik/generate_password",
               [state](const ShopRequest &request) { return generatePassword(request, *state); });
    router.add("/dravik/register_sms", [state](const ShopRequest &request) {
        return registerSms(request, state->outbox);
    });
    if (shop.options().testHooks) {
        router.add("/demo/sms_outbox",
                   [state](const ShopRequest &) { return smsOutbox(state->outbox); });
    }
    router.add("/dravik", [state, &shop](const ShopRequest &request) {
        return formAction(request, *state, shop);
    });
}

} // namespace demoshop
