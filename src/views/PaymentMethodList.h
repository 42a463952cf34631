#pragma once

#include <platform/TableView.h>

#include <QJsonArray>
#include <QList>
#include <QString>

#include <functional>

// The list the customer chooses a payment method from (the wallet top-up, the order's
// submission steps), and a shipping rate: one CellPeymentMethods row of 50 a choice, its title
// as plain text with its numbers in reading order, its picture when it has one, the chosen row
// checked. It does not scroll; the page around it does. The owner sets the choices and the
// chosen row and hears taps.
class PaymentMethodList final : public platform::TableView, private platform::TableViewDataSource
{
public:
    static constexpr int RowHeight = 50;

    struct Choice
    {
        QString title;
        QString icon; // a picture address; empty: no picture
    };
    // The choices of the shop's payment method records ("title", "icon").
    [[nodiscard]] static QList<Choice> paymentMethods(const QJsonArray &methods);
    // A payment method record's "description" as plain text, its numbers (a card or account
    // number, an IBAN) in reading order; the empty text when it is not a text.
    [[nodiscard]] static QString description(const QJsonValue &method);

    // The table's own questions, beside the data source answers of the same names below.
    using platform::TableView::cellForRow;
    using platform::TableView::numberOfRows;

    explicit PaymentMethodList(QWidget *parent = nullptr);
    ~PaymentMethodList() override;

    // The rows anew, none of them chosen.
    void setChoices(const QList<Choice> &choices);
    // Checks that row (-1: none) and shows the rows again.
    void setChosenRow(int row);

    // The customer tapped a row.
    std::function<void(int row)> onTap;

private:
    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;
    void didSelectRow(platform::TableView *view, int row) override;

    QList<Choice> m_choices;
    int m_chosen = -1;
};
