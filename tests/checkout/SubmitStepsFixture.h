#pragma once

// The submission steps in a phone-sized window against the demo shop: the basket of a
// customer, the screen opened for it, and what the customer reads and taps on it.

#include "CheckoutFixture.h"
#include "support/TestSupport.h"

#include <checkout/VCSubmitOrders2.h>
#include <views/CellPeymentMethods.h>

#include <platform/AlertView.h>

#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace submitstepstest {

using checkouttest::CheckoutTest;
using testsupport::waitUntil;

// The price summary as the customer reads it, row by row: the caption and the amount beside it.
inline QStringList summary(VCSubmitOrders2 *steps)
{
    auto *grid = qobject_cast<QGridLayout *>(steps->lbl_result()->layout());
    QStringList rows;
    for (int row = 0; grid && row < grid->rowCount(); ++row) {
        QLayoutItem *caption = grid->itemAtPosition(row, 0);
        QLayoutItem *amount = grid->itemAtPosition(row, 1);
        if (caption && amount) {
            rows.append(static_cast<QLabel *>(caption->widget())->text() + u' ' +
                        static_cast<QLabel *>(amount->widget())->text());
        }
    }
    return rows;
}

class VCSubmitOrders2Test : public CheckoutTest
{
protected:
    void SetUp() override
    {
        CheckoutTest::SetUp();
        fillBasket({{114, 0, 2}, {101, 1012, 1}}); // 780,000 + 27,900,000
        nav->setViewControllers({new platform::ViewController});
    }

    // The submission steps for the basket, shipped to the province; waits for the opening
    // requests.
    VCSubmitOrders2 *openSteps(const QJsonValue &state, bool wait = true)
    {
        const QJsonObject address = OrderRequest::address(
            {"سارا", "احمدی", "خیابان آزادی", "شهر", state, "09121234567", "", ""});
        const QJsonObject request = OrderRequest::build(address, "");
        auto *steps = open<VCSubmitOrders2>("VCSubmitOrders2", [&](VCSubmitOrders2 *screen) {
            screen->setProperty("dic_order", request);
        });
        if (wait)
            settle(steps);
        return steps;
    }

    static void settle(VCSubmitOrders2 *steps)
    {
        EXPECT_TRUE(waitUntil([&] { return !steps->isBusy(); }));
        testsupport::pump(20);
    }

    static QStringList rowTexts(platform::TableView *table)
    {
        QStringList texts;
        for (platform::CollectionViewCell *cell : table->visibleCells())
            texts.append(
                testsupport::plain(static_cast<CellPeymentMethods *>(cell)->lbl()->text()));
        return texts;
    }

    // Taps a row of a choice table as the customer does.
    static void choose(platform::TableView *table, int row) { tap(table->cellForRow(row)); }

    // The units of a product the shop still has.
    int stockOf(int product)
    {
        httplib::Client client("127.0.0.1", shop().server().port());
        auto reply =
            client.Get(("/?velmora_related&ids=[" + std::to_string(product) + "]").c_str());
        EXPECT_TRUE(reply);
        return reply ? QJsonDocument::fromJson(
                           QByteArray::fromStdString(reply->body))["products"][0]["stock_quantity"]
                           .toInt()
                     : -1;
    }

    // Taps the button of the alert on screen that shows this title.
    static void tapAlertButton(const QString &title)
    {
        platform::AlertView *alert = platform::AlertView::current();
        ASSERT_NE(alert, nullptr);
        for (QPushButton *button : alert->findChildren<QPushButton *>()) {
            if (button->text() == title && button->isVisible()) {
                realinput::click(button, button->rect().center());
                return;
            }
        }
        ADD_FAILURE() << "no button " << title.toStdString();
    }
};

} // namespace submitstepstest
