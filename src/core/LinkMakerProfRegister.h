#pragma once

#include <QJsonObject>
#include <QString>

// Addresses and bodies of the detailed registration module: its form document, login,
// password recovery, SMS check of the mobile number, registration and profile edit. Every
// address starts from the shop base address (asked anew on every call). JSON arguments are
// written compact by the JSON writer, so quotes and backslashes in the customer's texts stay
// inside their strings.
class LinkMakerProfRegister final
{
public:
    // "<base>/dravik/get_register_form", not escaped.
    [[nodiscard]] QString getRegisterFrom() const;

    // "<base>//dravik/login_register_form" (two slashes after the base): POST.
    [[nodiscard]] QString getLoginURL() const;
    // "in={"user_name":...,"password":...}", with "%", "&" and "+" escaped so that the shop's
    // form decoding gives back exactly the texts.
    [[nodiscard]] QString getLoginParms(const QString &userName, const QString &pass) const;
    // "<base>/dravik/generate_password?in={"username":...}", escaped (GET).
    [[nodiscard]] QString getForgetURLSMS(const QString &userName) const;
    // "<base>/?tovu_forget&in={"user_name":...}", escaped (GET).
    [[nodiscard]] QString getForgetURLEmail(const QString &userName) const;

    // "<base>/dravik/register_sms": POST.
    [[nodiscard]] QString getSMSURL() const;
    // "in={"mobile":...}".
    [[nodiscard]] QString getSMSParm(const QString &mobile) const;
    // The code the customer typed, for the shop to check: "in={"mobile", "code"}" (POST to
    // getSMSURL, for a shop that keeps the code to itself).
    [[nodiscard]] QString getSMSCheckParm(const QString &mobile, const QString &code) const;
    // "<base>/dravik?register" and "<base>/dravik?user_edit": POST.
    [[nodiscard]] QString getRegisterURL() const;
    [[nodiscard]] QString getEditURL() const;
    // "in=" and the JSON of the form's answers, escaped as a query value.
    [[nodiscard]] QString getRegisterAndEditParms(const QJsonObject &dic) const;

private:
    [[nodiscard]] static QString formBody(const QJsonObject &argument);
};
