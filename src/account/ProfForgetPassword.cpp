/*
 * Asks the shop to send a new password, by SMS or by e-mail depending on the registration
 * settings. It runs the spinner for as long as the request is out and reports the outcome with the
 * shared toast.
 */
#include "ProfForgetPassword.h"

#include <core/Json.h>
#include <core/LinkMakerProfRegister.h>
#include <core/SettingProfRegister.h>
#include <core/ShopRequest.h>
#include <core/Toasts.h>

#include <platform/Spinner.h>

#include <QPointer>

void ProfForgetPassword::newPassword(QObject *receiver, const QString &userName,
                                     platform::Spinner *loading)
{
    const LinkMakerProfRegister links;
    // Read once per call; this one flag picks the URL, the reply kind expected and how the reply
    // is read.
    const bool sms = SettingProfRegister().smsEnabled();
    // Guarded pointer: if the spinner is destroyed before the reply arrives, the callbacks skip
    // it. A null loading is also accepted.
    QPointer<platform::Spinner> spinner(loading);
    if (spinner)
        spinner->startAnimating();
    // By SMS the shop answers {"result": {"status", "msg"}}; by e-mail the text "1" or not.
    ShopRequest::get(receiver,
                     sms ? links.getForgetURLSMS(userName) : links.getForgetURLEmail(userName))
        .expect(sms ? ReplyKind::object({QStringLiteral("result")}) : ReplyKind::text())
        .send(
            [spinner, sms](const ShopReply &reply) {
                if (spinner)
                    spinner->stopAnimating();
                if (sms) {
                    const QJsonValue result = json::member(reply.json, QStringLiteral("result"));
                    // A false or missing "status" shows the shop's trimmed "msg", or the
                    // unknown-user text when there is none.
                    if (json::boolean(result, QStringLiteral("status"))) {
                        Toasts::show(QStringLiteral("تغییر رمز برای شما پیامک شد"));
                        return;
                    }
                    const QString message = json::text(result, QStringLiteral("msg")).trimmed();
                    Toasts::show(message.isEmpty() ? QStringLiteral("نام کاربری وجود ندارد")
                                                   : message);
                    return;
                }
                // Only the exact text "1" counts as success. Anything else, such as "0" or " 1",
                // is reported as an unknown user name.
                Toasts::show(reply.text == QLatin1String("1")
                                 ? QStringLiteral("رمز عبور جدید ایمیل شد")
                                 : QStringLiteral("نام کاربری وجود ندارد"));
            },
            [spinner](const ShopFailure &) {
                // On failure only the spinner stops; this path shows no toast of its own.
                if (spinner)
                    spinner->stopAnimating();
            });
}
