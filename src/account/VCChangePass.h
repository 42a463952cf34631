#pragma once

#include "AccountScreen.h"

#include <QString>

class QPushButton;
namespace platform {
class FloatingTextField;
class LinearLayout;
class Spinner;
} // namespace platform

// Changes the password with the shop's fixed password-change request: the account's e-mail,
// the current password and the new one twice. On success the stored password becomes the new
// one, when the account it was changed for is the one logged in.
class VCChangePass final : public AccountScreen
{
    Q_OBJECT
public:
    explicit VCChangePass(QWidget *parent = nullptr);

    void clickChange();

    [[nodiscard]] platform::FloatingTextField *txtEmail() const { return m_email; }
    [[nodiscard]] platform::FloatingTextField *txtCPass() const { return m_current; }
    [[nodiscard]] platform::FloatingTextField *txtPass() const { return m_new; }
    [[nodiscard]] platform::FloatingTextField *txtPass2() const { return m_repeat; }
    [[nodiscard]] QPushButton *btnChange() const { return m_btnChange; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }

protected:
    void viewDidLoad() override;

private:
    void buildView();
    void prepareFontColors();
    void setLinerForm();
    void changeReplied(const QString &text, const QString &userName, const QString &newPassword);

    platform::LinearLayout *m_form = nullptr;
    platform::FloatingTextField *m_email = nullptr;
    platform::FloatingTextField *m_current = nullptr;
    platform::FloatingTextField *m_new = nullptr;
    platform::FloatingTextField *m_repeat = nullptr;
    QPushButton *m_btnChange = nullptr;
    QPushButton *m_btnHideKB = nullptr;
    platform::Spinner *m_loading = nullptr;
};
