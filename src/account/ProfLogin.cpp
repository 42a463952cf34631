#include "ProfLogin.h"

#include "RequestReply.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LinkMakerProfRegister.h>
#include <core/ParseData.h>
#include <core/UserSetting.h>

void ProfLogin::login(QObject *receiver, const QString &userName, const QString &pass,
                      std::function<void(bool loggedIn)> done)
{
    const LinkMakerProfRegister links;
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    RequestReply::post(
        receiver, links.getLoginURL(), links.getLoginParms(userName, pass),
        [userName, pass, finish](const std::optional<QString> &text) {
            const QJsonValue reply = ParseData().toDic(text);
            const bool loggedIn = json::integer(reply, QStringLiteral("error")) == 1;
            const QString message = json::text(reply, QStringLiteral("msg")).trimmed();
            if (!message.isEmpty())
                AppSetting::showToast(message);
            else if (!loggedIn)
                AppSetting::showToast(QStringLiteral("ورود انجام نشد. لطفا دوباره تلاش کنید"));
            if (loggedIn) {
                UserSetting user;
                user.setCustomer(json::member(reply, QStringLiteral("customer")));
                user.setUserMeta(json::member(reply, QStringLiteral("meta")));
                user.setLogin(true);
                user.setPassword(pass);
                user.setUsername(userName);
            }
            if (*finish)
                (*finish)(loggedIn);
        },
        [finish] {
            AppSetting::showToast(QStringLiteral("مشکلی پیش آمده است اتصال اینترنت را چک کنید"));
            if (*finish)
                (*finish)(false);
        });
}
