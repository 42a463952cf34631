#include "ProfLogin.h"

#include "CustomerRecord.h"
#include "PasswordLogin.h"

#include <core/Json.h>
#include <core/LinkMakerProfRegister.h>
#include <core/ShopRequest.h>
#include <core/Toasts.h>
#include <core/UserSetting.h>

#include <platform/Log.h>

namespace {

// Stores the login the reply accepts; true when it did.
bool handleResult(const QJsonValue &reply, const QString &userName, const QString &pass)
{
    const QString message = json::text(reply, QStringLiteral("msg")).trimmed();
    if (json::integer(reply, QStringLiteral("error")) != 1) {
        Toasts::show(message.isEmpty() ? PasswordLogin::GeneralFailureText : message);
        return false;
    }
    const std::optional<QJsonObject> customer =
        CustomerRecord::of(json::member(reply, QStringLiteral("customer")));
    if (!customer) {
        // Its message welcomes a customer it did not name: the login did not happen.
        platform::Log::write(QStringLiteral("The login reply has no customer record"));
        Toasts::show(PasswordLogin::GeneralFailureText);
        return false;
    }
    if (!message.isEmpty())
        Toasts::show(message);
    UserSetting user;
    user.setCustomer(*customer);
    user.setUserMeta(json::member(reply, QStringLiteral("meta")));
    user.setLogin(true);
    user.setPassword(pass);
    user.setUsername(userName);
    return true;
}

} // namespace

void ProfLogin::login(QObject *receiver, const QString &userName, const QString &pass,
                      std::function<void(bool loggedIn)> done)
{
    const LinkMakerProfRegister links;
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    ShopRequest::post(receiver, links.getLoginURL(), links.getLoginParms(userName, pass))
        .expect(ReplyKind::object({QStringLiteral("error")}))
        .send(
            [userName, pass, finish](const ShopReply &reply) {
                const bool loggedIn = handleResult(reply.json, userName, pass);
                if (*finish)
                    (*finish)(loggedIn);
            },
            [finish](const ShopFailure &failure) {
                // The request's snackbar has said what went wrong; a login that did not get
                // through also asks the customer to look at the connection. A reply that came
                // but could not be read is not the connection's fault.
                if (failure.reason != ShopFailure::Reason::WrongKind)
                    Toasts::show(QStringLiteral("مشکلی پیش آمده است اتصال اینترنت را چک کنید"));
                if (*finish)
                    (*finish)(false);
            });
}
