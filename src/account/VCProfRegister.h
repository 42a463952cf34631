#pragma once

#include "AccountScreen.h"
#include <views/forms/ServerForm.h>

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;
namespace platform {
class LinearLayout;
class Spinner;
} // namespace platform

// Registration and profile edit through the form the shop defines (the detailed registration
// module): the registration form document's elements, each with its form element view. A
// registration shows the elements whose "display_register" is "1" and sends every element;
// a profile edit shows and sends only those whose "display_edit" is "1", prefilled from the
// customer meta. When the document switches the SMS check on, a registration first has the
// mobile number confirmed with a code sent to it; the check holds for that number only. After
// a registration the new customer is logged in through the module's login.
class VCProfRegister final : public AccountScreen
{
    Q_OBJECT
    Q_PROPERTY(QObject *myVC READ myVC WRITE setMyVC)
    Q_PROPERTY(bool isEditMode READ isEditMode WRITE setIsEditMode)
public:
    explicit VCProfRegister(QWidget *parent = nullptr);

    void setMyVC(QObject *mainScreen) { m_myVC = mainScreen; }
    [[nodiscard]] QObject *myVC() const { return m_myVC; }
    void setIsEditMode(bool editMode) { m_isEditMode = editMode; }
    [[nodiscard]] bool isEditMode() const { return m_isEditMode; }

    // The submit button.
    void BuildRequest();
    // After the automatic login.
    void onLogedin();

    [[nodiscard]] const ServerForm &form() const { return m_form; }
    [[nodiscard]] QPushButton *btnSubmit() const { return m_btnSubmit; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    // The mobile number confirmed on this screen, if any.
    [[nodiscard]] std::optional<QString> verifiedMobile() const { return m_verifiedMobile; }

    // The e-mail sent for a registration whose e-mail was left empty: the user name (its
    // letters, digits and ". _ + -") at the shop's host, so that it is a valid address.
    [[nodiscard]] static QString fallbackEmail(const QString &userLogin, const QString &baseUrl);

protected:
    void viewDidLoad() override;

private:
    void BuildForm();
    void sendSMS(const QString &mobile);
    void handleSMSResult(const QJsonValue &reply, const QString &mobile);
    // code: the code to compare with; empty when the shop keeps it and checks the typed one.
    void showCodeDialog(const QString &code, const QString &mobile);
    void checkCodeWithShop(const QString &typed, const QString &mobile);
    void confirmMobile(const QString &mobile);
    void codeRefused(const QString &code, const QString &mobile);
    void handleRegisterResult(const QJsonValue &reply);
    void send(const QString &url, const QString &body,
              std::function<void(const QJsonValue &reply)> done);
    void autoLogin();
    void handleEditResult(const QJsonValue &reply);
    void stopLoading();

    QPointer<QObject> m_myVC;
    bool m_isEditMode = false;
    ServerForm m_form;
    std::optional<QString> m_verifiedMobile;
    QString m_uname;
    QString m_pass;
    bool m_leaving = false;

    platform::LinearLayout *m_linearLayoutView = nullptr;
    QPushButton *m_btnSubmit = nullptr;
    platform::Spinner *m_loading = nullptr;
};
