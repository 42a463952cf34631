#pragma once

#include <views/forms/ServerForm.h>

#include <platform/ViewController.h>

#include <QJsonArray>
#include <QJsonObject>

class QPushButton;
namespace platform {
class LinearLayout;
}

// The order form that the shop defines (the detailed order form module): the order form
// document's elements, each with its form element view, those whose "display" is "1" shown, a
// logged-in customer's stored values filled in. On submit the answers become the order request:
// the address keys its address, "customer_note" its note, every other answer whole in "meta";
// the province's name is sent as its id; a logged-in customer's credentials go with it, as with
// the fixed form. Then the submission steps follow.
class VCProfOrder final : public platform::ViewController
{
    Q_OBJECT
public:
    static inline const QString ScreenTitle = QStringLiteral("مشخصات سفارش");

    explicit VCProfOrder(QWidget *parent = nullptr);

    void BuildRequest();

    // The order request for these answers and the basket as it is now.
    [[nodiscard]] static QJsonObject orderRequest(const QJsonArray &answers);

    [[nodiscard]] const ServerForm &form() const { return m_form; }
    [[nodiscard]] QPushButton *btnSubmit() const { return m_btnSubmit; }
    [[nodiscard]] QJsonObject dic_order() const { return m_dicOrder; }

protected:
    void viewDidLoad() override;

private:
    void BuildForm();

    ServerForm m_form;
    QJsonObject m_dicOrder;
    platform::LinearLayout *m_linearLayoutView = nullptr;
    QPushButton *m_btnSubmit = nullptr;
};
