#pragma once

#include "AccountScreen.h"

#include <QJsonValue>
#include <QString>

class QLabel;
class QPushButton;
namespace platform {
class FloatingTextField;
class Spinner;
} // namespace platform

// Offered after a registration with the invite-codes module: the new customer types the code
// of the customer who invited them, or goes on without one. Both end on the first screen of
// the navigation stack; a code the shop refuses shows the shop's reason and stays typed.
class VCGetInvaitorCode final : public AccountScreen
{
    Q_OBJECT
public:
    static inline const QString ScreenTitle = QStringLiteral("معرف شما");
    static inline const QString EmptyCodeText = QStringLiteral("کد معرف را وارد کنید");
    static inline const QString AcceptedText = QStringLiteral("معرف شما ثبت شد");
    static inline const QString RefusedText = QStringLiteral("کد معرف ثبت نشد");

    explicit VCGetInvaitorCode(QWidget *parent = nullptr);

    void clickSubmit();
    void clickCancel();

    [[nodiscard]] QLabel *lblInfo() const { return m_lblInfo; }
    [[nodiscard]] platform::FloatingTextField *txtCode() const { return m_txtCode; }
    [[nodiscard]] QPushButton *btnSubmit() const { return m_btnSubmit; }
    [[nodiscard]] QPushButton *btnCancel() const { return m_btnCancel; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }

protected:
    void viewDidLoad() override;

private:
    void setApprance();
    void submitInvaitor(const QString &code);
    void handleResult(const QJsonValue &reply);
    void backToStart();

    QLabel *m_lblInfo = nullptr;
    platform::FloatingTextField *m_txtCode = nullptr;
    QPushButton *m_btnSubmit = nullptr;
    QPushButton *m_btnCancel = nullptr;
    platform::Spinner *m_loading = nullptr;
    bool m_sending = false;
};
