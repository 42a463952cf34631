#pragma once

#include <platform/ViewController.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

class DownPicker;
class QPushButton;
namespace platform {
class FloatingTextField;
class LinearLayout;
} // namespace platform

// The fixed order form: the recipient's name, e-mail (guests only), phone, province (a picker
// of the shop's provinces), city, address, post code and a note. A logged-in customer's record
// fills it at every appearance. Its checks show every fault at once in the fields' error lines;
// when they pass, the order request is built for the basket and handed to the submission steps.
class VCSubmitOrder final : public platform::ViewController
{
    Q_OBJECT
public:
    static inline const QString ScreenTitle = QStringLiteral("اطلاعات گیرنده");
    static inline const QString SubmitTitle = QStringLiteral("ادامه خرید");
    static inline const QString LoginTitle =
        QStringLiteral("قبلا ثبت نام کرده‌اید؟ وارد شوید");

    explicit VCSubmitOrder(QWidget *parent = nullptr);
    ~VCSubmitOrder() override;

    void click_submit();
    void state_Selected();

    [[nodiscard]] platform::FloatingTextField *txt_name() const { return m_txtName; }
    [[nodiscard]] platform::FloatingTextField *txt_family() const { return m_txtFamily; }
    [[nodiscard]] platform::FloatingTextField *txt_email() const { return m_txtEmail; }
    [[nodiscard]] platform::FloatingTextField *txt_tell() const { return m_txtTell; }
    [[nodiscard]] platform::FloatingTextField *txt_ostan() const { return m_txtOstan; }
    [[nodiscard]] platform::FloatingTextField *txt_shahr() const { return m_txtShahr; }
    [[nodiscard]] platform::FloatingTextField *txt_address() const { return m_txtAddress; }
    [[nodiscard]] platform::FloatingTextField *txt_codp() const { return m_txtCodp; }
    [[nodiscard]] platform::FloatingTextField *txt_desc() const { return m_txtDesc; }
    [[nodiscard]] QPushButton *btn_submit() const { return m_btnSubmit; }
    [[nodiscard]] QPushButton *btnLogin() const { return m_btnLogin; }
    // None when the shop lists no provinces (the province is then typed).
    [[nodiscard]] DownPicker *statesPicker() const { return m_statesPicker; }
    [[nodiscard]] platform::LinearLayout *form() const { return m_form; }
    [[nodiscard]] QJsonValue str_selected_state() const { return m_selectedState; }
    [[nodiscard]] QJsonObject dic_order() const { return m_dicOrder; }

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void prepareForSegue(const QString &identifier, platform::ViewController *destination,
                         const QVariant &sender) override;

private:
    void prepareFontColors();
    void prepareStatesPicker();
    void setLinerForm();
    void prepareUserInfo();
    // The check of a field the customer leaves.
    void fieldLeft(platform::FloatingTextField *field);
    // Shows the message of an empty required field, or clears its error; true when filled.
    bool checkFilled(platform::FloatingTextField *field);
    void BuildRequest();
    [[nodiscard]] QList<platform::FloatingTextField *> fields() const;

    bool m_hasLogin = false;
    QJsonArray m_arrStates;
    QStringList m_arrStatesName;
    QJsonValue m_selectedState;
    QJsonObject m_dicOrder;

    platform::LinearLayout *m_form = nullptr;
    platform::FloatingTextField *m_txtName = nullptr;
    platform::FloatingTextField *m_txtFamily = nullptr;
    platform::FloatingTextField *m_txtEmail = nullptr;
    platform::FloatingTextField *m_txtTell = nullptr;
    platform::FloatingTextField *m_txtOstan = nullptr;
    platform::FloatingTextField *m_txtShahr = nullptr;
    platform::FloatingTextField *m_txtAddress = nullptr;
    platform::FloatingTextField *m_txtCodp = nullptr;
    platform::FloatingTextField *m_txtDesc = nullptr;
    QPushButton *m_btnSubmit = nullptr;
    QPushButton *m_btnLogin = nullptr;
    QPushButton *m_btnHidkb = nullptr;
    DownPicker *m_statesPicker = nullptr;
};
