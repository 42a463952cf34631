#pragma once

// The checkout screens in a phone-sized window against the demo shop, with the customer's
// basket, login and orders set up the way the app itself keeps them.

#include "catalog/CatalogScreenFixture.h"
#include "home/MainPageFixture.h"
#include "support/RealInput.h"

#include <checkout/OrderRequest.h>
#include <core/AppSetting.h>
#include <core/LInkMaker.h>
#include <core/UserSetting.h>
#include <views/LoadStateView.h>

#include <platform/Log.h>
#include <platform/Toast.h>

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <initializer_list>

namespace checkouttest {

struct Line
{
    int product = 0;
    int variation = 0;
    int quantity = 1;
};

// Plain screens under identifiers whose real screens are not built yet.
using StandIns = mainpagetest::ScreenStandIns;

class CheckoutTest : public catalogtest::CatalogScreenTest
{
protected:
    void SetUp() override
    {
        CatalogScreenTest::SetUp();
        // After the app's screens are registered, so that only missing ones are stood in for.
        standIns = std::make_unique<StandIns>(
            std::initializer_list<const char *>{"VCLogin", "VCProfOrder", "VCDownload"});
    }
    void TearDown() override
    {
        CatalogScreenTest::TearDown();
        standIns.reset();
    }

    // Faults of the shop's endpoints.
    static demoshop::Fault delayed(int ms) { return demoshop::Fault{ms, 0, false, std::nullopt}; }
    static demoshop::Fault dropped() { return demoshop::Fault{0, 0, true, std::nullopt}; }
    static demoshop::Fault answering(const std::string &body)
    {
        return demoshop::Fault{0, 0, false, body};
    }

    // From now on the products-by-id request is answered with these products, in this order,
    // whatever it asks for.
    void answerProductsWith(const char *ids)
    {
        httplib::Client client("127.0.0.1", shop().server().port());
        auto reply = client.Get((std::string("/?velmora_related&ids=") + ids).c_str());
        ASSERT_TRUE(reply);
        shop().server().setFault("velmora_related", answering(reply->body));
    }

    // The basket holds exactly these lines, in this order (no buying rules applied).
    static void fillBasket(std::initializer_list<Line> lines)
    {
        AppSetting apps;
        apps.emptyBasket();
        for (const Line &line : lines)
            apps.ChangeBasketForce(line.quantity, line.product, line.variation);
    }

    // Logged in as the login screen leaves it: the customer record, the flag, the user name
    // and the password.
    static void logIn(qint64 customerId, const QJsonObject &record = {})
    {
        QJsonObject customer{{"id", customerId},        {"first_name", "مریم"},
                             {"last_name", "رضایی"},    {"email", "maryam@example.com"},
                             {"phone", "09121112233"},  {"city", "تهران"},
                             {"state", "تهران"},        {"address", "خیابان ولیعصر، پلاک ۱۲"},
                             {"postcode", "1234567890"}};
        for (auto it = record.begin(); it != record.end(); ++it)
            customer.insert(it.key(), it.value());
        UserSetting user;
        user.setCustomer(customer);
        user.setUsername(QStringLiteral("maryam@example.com"));
        user.setPassword(QStringLiteral("p@ss+w&rd"));
        user.setLogin(true);
    }

    // Places an order at the shop directly (as if made earlier), for the given customer
    // (-1: a guest); returns the shop's reply.
    QJsonObject placeOrder(std::initializer_list<Line> lines, const QString &method,
                           const QString &rate, qint64 customerId = -1,
                           const QJsonValue &state = "8")
    {
        QJsonArray items;
        for (const Line &line : lines) {
            items.append(QJsonObject{{"product_id", line.product},
                                     {"variation_id", line.variation},
                                     {"quantity", line.quantity}});
        }
        OrderRequest::Address address{
            "سارا", "احمدی", "خیابان آزادی", "تهران", state, "09121234567", "", ""};
        const QJsonObject shipping = OrderRequest::address(address);
        QJsonObject request{{"items", items},           {"shipping", shipping},
                            {"billing", shipping},      {"customer_id", customerId},
                            {"payment_method", method}, {"customer_note", "لطفا زنگ بزنید"}};
        if (!rate.isEmpty()) {
            request.insert("shipping_lines",
                           QJsonArray{QJsonObject{{"method_id", rate}, {"total", "0"}}});
        }
        httplib::Client client("127.0.0.1", shop().server().port());
        client.set_read_timeout(10, 0);
        auto reply = client.Post("/?POST_order", OrderRequest::body(request).toStdString(),
                                 "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply);
        const QJsonObject out =
            reply ? QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object()
                  : QJsonObject();
        EXPECT_EQ(out.value("error").toInt(), 1) << (reply ? reply->body : std::string());
        return out;
    }

    // The order as the shop keeps it now, by its tracking code.
    QJsonObject shopOrder(const QString &orderKey)
    {
        httplib::Client client("127.0.0.1", shop().server().port());
        client.set_read_timeout(10, 0);
        auto reply = client.Post("/?GET_order",
                                 LInkMaker().getOrdersParms(QString(), orderKey).toStdString(),
                                 "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply);
        return reply ? QJsonDocument::fromJson(QByteArray::fromStdString(reply->body))
                           .object()
                           .value("out")
                           .toObject()
                           .value("orders")
                           .toObject()
                     : QJsonObject();
    }

    // The customer's orders as the shop keeps them, newest first.
    QJsonArray customerOrders(qint64 customerId)
    {
        httplib::Client client("127.0.0.1", shop().server().port());
        auto reply = client.Post(
            "/?GET_order",
            LInkMaker().getOrdersParms(QString::number(customerId), QString()).toStdString(),
            "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply);
        return reply ? QJsonDocument::fromJson(
                           QByteArray::fromStdString(reply->body))["out"]["orders"]
                           .toArray()
                     : QJsonArray();
    }

    // The order request bodies ("in=" JSON) that reached an endpoint, parsed.
    [[nodiscard]] std::vector<QJsonObject> bodies(const std::string &endpoint) const
    {
        std::vector<QJsonObject> out;
        for (const auto &request : m_shop->server().requestsTo(endpoint)) {
            QString body = QString::fromStdString(request.body);
            if (body.startsWith("in="))
                body = QUrl::fromPercentEncoding(body.mid(3).toUtf8());
            out.push_back(QJsonDocument::fromJson(body.toUtf8()).object());
        }
        return out;
    }

    static QStringList toastTexts(const platform::ToastRecorder &toasts)
    {
        QStringList texts;
        for (const platform::ToastEntry &toast : toasts.entries())
            texts.append(toast.text);
        return texts;
    }

    std::unique_ptr<StandIns> standIns;

    // The load state of a list or a section of the screen, by its name.
    static LoadStateView *loadState(const QObject *screen, const char *name)
    {
        auto *state = screen->findChild<LoadStateView *>(QString::fromLatin1(name));
        EXPECT_NE(state, nullptr) << name;
        return state;
    }
    // The reason or the empty text it shows.
    static QString stateText(const LoadStateView *state)
    {
        return state->findChild<QLabel *>(QStringLiteral("loadStateText"))->text();
    }
    static QPushButton *retryButton(const LoadStateView *state)
    {
        return state->findChild<QPushButton *>(QStringLiteral("btnRetry"));
    }
    // Taps «تلاش دوباره» with the pointer, as the customer does.
    static void tapRetry(const LoadStateView *state)
    {
        QPushButton *retry = retryButton(state);
        ASSERT_TRUE(retry->isVisible());
        ASSERT_EQ(retry->text(), "تلاش دوباره");
        // The click is handled before it returns: the state it leaves is the retry's own.
        realinput::click(retry, retry->rect().center());
    }

    static bool logged(const platform::LogRecorder &log, const QString &part)
    {
        for (const platform::LogLine &line : log.entries()) {
            if (line.text.contains(part))
                return true;
        }
        return false;
    }

    // Types the text as key presses (Persian letters as the key events a Persian keyboard
    // gives), and presses Enter when asked.
    static void type(QWidget *field, const QString &text, bool enter = true)
    {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        if (enter)
            QTest::keyClick(field, Qt::Key_Return);
        testsupport::pump(1);
    }

    // Selects all of the field's text and types over it.
    static void retype(QWidget *field, const QString &text, bool enter = true)
    {
        tap(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        type(field, text, enter);
    }
};

} // namespace checkouttest
