#pragma once

#include "AccountScreen.h"
#include "PasswordLogin.h"

#include <platform/DownPicker.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QPushButton;
namespace platform {
class FloatingTextField;
class LinearLayout;
class Spinner;
} // namespace platform

// The fixed registration form and, in edit mode, the fixed profile-edit form. Registration
// sends the customer's e-mail (also the user name), password, names, phone, province (picked
// from the settings document's provinces), city, address and post code, and then logs the new
// customer in with what it sent. Profile edit sends the changed details with the stored
// password and merges what it sent into the stored customer record.
class VCRegister final : public AccountScreen
{
    Q_OBJECT
    Q_PROPERTY(QObject *myVC READ myVC WRITE setMyVC)
    Q_PROPERTY(bool EDIT_MODE READ EDIT_MODE WRITE setEDIT_MODE)
public:
    explicit VCRegister(QWidget *parent = nullptr);
    ~VCRegister() override;

    void setMyVC(QObject *mainScreen) { m_myVC = mainScreen; }
    [[nodiscard]] QObject *myVC() const { return m_myVC; }
    void setEDIT_MODE(bool editMode) { m_editMode = editMode; }
    [[nodiscard]] bool EDIT_MODE() const { return m_editMode; }

    // The register (or edit) button.
    void click_register();

    [[nodiscard]] platform::FloatingTextField *txt_email() const { return m_email; }
    [[nodiscard]] platform::FloatingTextField *txt_pass() const { return m_pass; }
    [[nodiscard]] platform::FloatingTextField *txt_pass2() const { return m_pass2; }
    [[nodiscard]] platform::FloatingTextField *txt_name() const { return m_name; }
    [[nodiscard]] platform::FloatingTextField *txt_family() const { return m_family; }
    [[nodiscard]] platform::FloatingTextField *txt_ostan() const { return m_ostan; }
    [[nodiscard]] platform::FloatingTextField *txt_city() const { return m_city; }
    [[nodiscard]] platform::FloatingTextField *txt_tell() const { return m_tell; }
    [[nodiscard]] platform::FloatingTextField *txt_address() const { return m_address; }
    [[nodiscard]] platform::FloatingTextField *txt_postcode() const { return m_postcode; }
    [[nodiscard]] QPushButton *btn_register() const { return m_btnRegister; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    [[nodiscard]] DownPicker *statesPicker() const { return m_statesPicker; }

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    // What the form sends, kept from the moment it was sent.
    struct Sent
    {
        QString email;
        QString password;
        QString name;
        QString family;
        QString tell;
        QString address;
        QString postcode;
        QString ostan;
        QString city;
    };

    void buildView();
    void prepareFontColors();
    void prepareStatesPicker();
    void setLinerForm();
    void prepareUserInfo();
    // The check made when a field loses the focus: an empty field shows its error.
    void fieldEndedEditing(platform::FloatingTextField *field);
    [[nodiscard]] Sent formValues() const;

    void sendRegistration(const Sent &sent);
    void sendEdit(const Sent &sent);
    void registerReplied(const QJsonValue &reply, const Sent &sent);
    void autoLogin(const Sent &sent);
    void loginReplied(const PasswordLogin::Result &result);
    void editReplied(const QJsonValue &reply, const Sent &sent);
    // Merges the sent details into the stored customer record.
    void uppdateUserInfo(const Sent &sent);
    void stopLoading();

    QPointer<QObject> m_myVC;
    bool m_editMode = false;
    QJsonArray m_arrStates;
    QJsonObject m_dicCustomerInfo;

    platform::LinearLayout *m_form = nullptr;
    platform::FloatingTextField *m_email = nullptr;
    platform::FloatingTextField *m_pass = nullptr;
    platform::FloatingTextField *m_pass2 = nullptr;
    platform::FloatingTextField *m_name = nullptr;
    platform::FloatingTextField *m_family = nullptr;
    platform::FloatingTextField *m_ostan = nullptr;
    platform::FloatingTextField *m_city = nullptr;
    platform::FloatingTextField *m_tell = nullptr;
    platform::FloatingTextField *m_address = nullptr;
    platform::FloatingTextField *m_postcode = nullptr;
    QPushButton *m_btnRegister = nullptr;
    QPushButton *m_btnHideKB = nullptr;
    platform::Spinner *m_loading = nullptr;
    QPointer<DownPicker> m_statesPicker;
};
