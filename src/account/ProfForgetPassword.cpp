#include "ProfForgetPassword.h"

#include "RequestReply.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LinkMakerProfRegister.h>
#include <core/ParseData.h>
#include <core/SettingProfRegister.h>

#include <platform/Spinner.h>

#include <QPointer>

void ProfForgetPassword::newPassword(QObject *receiver, const QString &userName,
                                     platform::Spinner *loading)
{
    const LinkMakerProfRegister links;
    const bool sms = SettingProfRegister().smsEnabled();
    QPointer<platform::Spinner> spinner(loading);
    if (spinner)
        spinner->startAnimating();
    RequestReply::get(
        receiver, sms ? links.getForgetURLSMS(userName) : links.getForgetURLEmail(userName),
        [spinner](const std::optional<QString> &text) {
            if (spinner)
                spinner->stopAnimating();
            if (SettingProfRegister().smsEnabled()) {
                const QJsonValue result =
                    json::member(ParseData().toDic(text), QStringLiteral("result"));
                if (json::boolean(result, QStringLiteral("status"))) {
                    AppSetting::showToast(QStringLiteral("تغییر رمز برای شما پیامک شد"));
                    return;
                }
                const QString message = json::text(result, QStringLiteral("msg")).trimmed();
                AppSetting::showToast(message.isEmpty() ? QStringLiteral("نام کاربری وجود ندارد")
                                                        : message);
                return;
            }
            AppSetting::showToast(text && *text == QLatin1String("1")
                                      ? QStringLiteral("رمز عبور جدید ایمیل شد")
                                      : QStringLiteral("نام کاربری وجود ندارد"));
        },
        [spinner] {
            if (spinner)
                spinner->stopAnimating();
        });
}
