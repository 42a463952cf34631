#pragma once

#include "support/DemoShop.h"

#include <core/LInkMaker.h>
#include <demoshop/Server.h>

#include <httplib.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>

// A demo shop on a free port of 127.0.0.1 for each test, and plain HTTP clients to talk to it.
class DemoShopFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        port = shop.start();
        ASSERT_GT(port, 0);
    }

    // A client that sends targets exactly as given (no escaping of its own).
    [[nodiscard]] httplib::Client client() const
    {
        httplib::Client c("127.0.0.1", port);
        c.set_url_encode(false);
        c.set_read_timeout(10, 0);
        return c;
    }

    // Registers a customer as the app does; the new customer's id (0 when refused).
    qint64 registerCustomer(const QString &email, const QString &password = "secret")
    {
        const LInkMaker links;
        auto reply = client().Post(
            links.getRegisterURL().mid(links.getBaseUrl().size()).toStdString(),
            links
                .getRegisterPostParms(email, password, "سارا", "احمدی", "09121234567",
                                      "خیابان آزادی", "", "تهران", "8")
                .toStdString(),
            "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply);
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply ? reply->body : ""))
            .object()
            .value("customer")["id"]
            .toInteger();
    }

    // HTTP Basic credentials as the app sends them for the customer's own data (none when the
    // user is empty).
    static httplib::Headers basicAuthorization(const std::string &user,
                                               const std::string &password)
    {
        httplib::Headers headers;
        if (!user.empty()) {
            headers.emplace(
                "Authorization",
                "Basic " +
                    QByteArray::fromStdString(user + ":" + password).toBase64().toStdString());
        }
        return headers;
    }

    demoshop::Server shop{testsupport::testShopOptions(DEMO_SHOP_DATA_DIR)};
    int port = -1;
};
