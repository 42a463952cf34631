#pragma once

#include <demoshop/Server.h>

#include <httplib.h>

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

    demoshop::Server shop{demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""}};
    int port = -1;
};
