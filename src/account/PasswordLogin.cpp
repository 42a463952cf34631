#include "PasswordLogin.h"

#include "RequestReply.h"

#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ParseData.h>
#include <core/UserSetting.h>

#include <platform/Log.h>

namespace {

PasswordLogin::Result handleLogin(const std::optional<QString> &text, const QString &userName,
                                  const QString &password)
{
    const QJsonValue reply = text ? ParseData().toDic(*text) : QJsonValue();
    PasswordLogin::Result result;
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
    case 1: {
        platform::Log::write(QStringLiteral("Login Succ :-)"));
        UserSetting user;
        user.setCustomer(json::member(reply, QStringLiteral("customer")));
        user.setLogin(true);
        user.setPassword(password);
        user.setUsername(userName);
        result.outcome = PasswordLogin::Outcome::LoggedIn;
        break;
    }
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
    RequestReply::get(
        receiver, LInkMaker().getLogin(userName, password),
        [userName, password, done = std::move(done)](const std::optional<QString> &text) {
            const Result result = handleLogin(text, userName, password);
            if (done)
                done(result);
        },
        std::move(failed));
}

QString PasswordLogin::failureText(const Result &result, const QString &userNameLabel)
{
    switch (result.outcome) {
    case Outcome::WrongPassword:
        return QStringLiteral("رمز عبور اشتباه است");
    case Outcome::UnknownUser:
        return QStringLiteral("%1 اشتباه است").arg(userNameLabel);
    case Outcome::Refused:
    case Outcome::LoggedIn:
        break;
    }
    return result.message.isEmpty() ? QStringLiteral("ورود انجام نشد. لطفا دوباره تلاش کنید")
                                    : result.message;
}
