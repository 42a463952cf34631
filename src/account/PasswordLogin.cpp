/*
 * Runs the shop's fixed password login. send issues the GET and passes the JSON reply to
 * handleLogin. handleLogin turns the reply's "error" code into an Outcome and stores the login
 * only for code 1 with a valid customer record. failureText then turns a Result into the notice a
 * screen shows.
 */
#include "PasswordLogin.h"

#include "CustomerRecord.h"

#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ShopRequest.h>
#include <core/UserSetting.h>

#include <platform/Log.h>

namespace {

PasswordLogin::Result handleLogin(const QJsonValue &reply, const QString &userName,
                                  const QString &password)
{
    PasswordLogin::Result result;
    // Trimmed, so a "msg" of only spaces counts as empty, and failureText falls back to the
    // general text.
    result.message = json::text(reply, QStringLiteral("msg")).trimmed();
    switch (json::integer(reply, QStringLiteral("error"))) {
    case -3:
        platform::Log::write(QStringLiteral("Password is wrong!! :-|"));
        result.outcome = PasswordLogin::Outcome::WrongPassword;
        break;
    case -2:
        platform::Log::write(QStringLiteral("There isent username!! :-("));
        result.outcome = PasswordLogin::Outcome::UnknownUser;
        break;
    // Code 1 is accepted only together with a customer record. Without one, the outcome is
    // NoCustomer and UserSetting is left untouched.
    case 1: {
        const std::optional<QJsonObject> customer =
            CustomerRecord::of(json::member(reply, QStringLiteral("customer")));
        if (!customer) {
            platform::Log::write(QStringLiteral("The login reply has no customer record"));
            result.outcome = PasswordLogin::Outcome::NoCustomer;
            break;
        }
        platform::Log::write(QStringLiteral("Login Succ :-)"));
        UserSetting user;
        user.setCustomer(*customer);
        user.setLogin(true);
        user.setPassword(password);
        user.setUsername(userName);
        result.outcome = PasswordLogin::Outcome::LoggedIn;
        break;
    }
    // Every other code, including 0 or a missing value read as such, is Refused.
    default:
        result.outcome = PasswordLogin::Outcome::Refused;
        break;
    }
    return result;
}

} // namespace

void PasswordLogin::send(QObject *receiver, const QString &userName, const QString &password,
                         std::function<void(const Result &)> done, std::function<void()> failed)
{
    // The reply's object must carry "error"; otherwise the failure callback runs instead. The name
    // and password stored are the ones captured here, not whatever the fields hold when the reply
    // arrives.
    ShopRequest::get(receiver, LInkMaker().getLogin(userName, password))
        .expect(ReplyKind::object({QStringLiteral("error")}))
        .send(
            [userName, password, done = std::move(done)](const ShopReply &reply) {
                const Result result = handleLogin(reply.json, userName, password);
                // Either callback may be empty; then the login is still handled and stored, just
                // without notice.
                if (done)
                    done(result);
            },
            [failed = std::move(failed)](const ShopFailure &) {
                if (failed)
                    failed();
            });
}

// Example: a Refused reply with msg "blocked" yields "blocked". The same reply with an empty msg
// yields GeneralFailureText. LoggedIn also falls through to the message, so callers are expected
// to use this only for failures.
QString PasswordLogin::failureText(const Result &result, const QString &userNameLabel)
{
    switch (result.outcome) {
    case Outcome::WrongPassword:
        return QStringLiteral("رمز عبور اشتباه است");
    case Outcome::UnknownUser:
        return QStringLiteral("%1 اشتباه است").arg(userNameLabel);
    case Outcome::NoCustomer:
        // The shop's words said yes; the customer is told it did not happen.
        return GeneralFailureText;
    case Outcome::Refused:
    case Outcome::LoggedIn:
        break;
    }
    return result.message.isEmpty() ? GeneralFailureText : result.message;
}
