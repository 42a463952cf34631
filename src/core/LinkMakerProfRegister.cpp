/*
 * Builds the registration module's addresses on LInkMaker's base address, with a fresh LInkMaker
 * for each call. Its bodies are compact JSON written through LInkMaker, and a dictionary that
 * cannot be written gives an empty JSON text. Login and SMS bodies go through formBody with
 * FormBody escaping. The register-and-edit body uses QueryValue escaping instead, and the SMS
 * recovery address escapes the base and path as Address and the JSON as a query value.
 */
#include "LinkMakerProfRegister.h"

#include "LInkMaker.h"

QString LinkMakerProfRegister::formBody(const QJsonObject &argument)
{
    // An empty JSON text still gives the body "in=".
    const QString json = LInkMaker().dicToJsonString(argument).value_or(QString());
    return QStringLiteral("in=") + LInkMaker::escape(json, LInkMaker::Escaping::FormBody);
}

QString LinkMakerProfRegister::getRegisterFrom() const
{
    return QStringLiteral("%1/dravik/get_register_form").arg(LInkMaker().getBaseUrl());
}

QString LinkMakerProfRegister::getLoginURL() const
{
    return QStringLiteral("%1//dravik/login_register_form").arg(LInkMaker().getBaseUrl());
}

QString LinkMakerProfRegister::getLoginParms(const QString &userName, const QString &pass) const
{
    return formBody({{QStringLiteral("user_name"), userName}, {QStringLiteral("password"), pass}});
}

QString LinkMakerProfRegister::getForgetURLSMS(const QString &userName) const
{
    const LInkMaker links;
    const QString json =
        links.dicToJsonString({{QStringLiteral("username"), userName}}).value_or(QString());
    return LInkMaker::escape(
               QString(links.getBaseUrl() + QStringLiteral("/dravik/generate_password?in="))) +
           LInkMaker::escape(json, LInkMaker::Escaping::QueryValue);
}

QString LinkMakerProfRegister::getForgetURLEmail(const QString &userName) const
{
    // The shop's own recovery address, the same as without the module.
    return LInkMaker().getForgetPass(userName);
}

QString LinkMakerProfRegister::getSMSURL() const
{
    return LInkMaker().getBaseUrl() + QStringLiteral("/dravik/register_sms");
}

QString LinkMakerProfRegister::getSMSParm(const QString &mobile) const
{
    return formBody({{QStringLiteral("mobile"), mobile}});
}

QString LinkMakerProfRegister::getSMSCheckParm(const QString &mobile, const QString &code) const
{
    return formBody({{QStringLiteral("mobile"), mobile}, {QStringLiteral("code"), code}});
}

QString LinkMakerProfRegister::getRegisterURL() const
{
    return LInkMaker().getBaseUrl() + QStringLiteral("/dravik?register");
}

QString LinkMakerProfRegister::getEditURL() const
{
    return LInkMaker().getBaseUrl() + QStringLiteral("/dravik?user_edit");
}

QString LinkMakerProfRegister::getRegisterAndEditParms(const QJsonObject &dic) const
{
    const QString json = LInkMaker().dicToJsonString(dic).value_or(QString());
    // Unlike formBody, QueryValue also escapes the braces, quotes and non-ASCII bytes of the
    // answers.
    return QStringLiteral("in=") + LInkMaker::escape(json, LInkMaker::Escaping::QueryValue);
}
