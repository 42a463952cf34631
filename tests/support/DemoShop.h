#pragma once

#include <demoshop/Server.h>

#include <QJsonObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

// A demo shop's options for tests: the data folder, the built pictures, and the hooks that only
// tests use (Options::testHooks).
[[nodiscard]] demoshop::Options testShopOptions(std::string dataDir);

// The demo shop, started in this test process on a free port of 127.0.0.1, with the app's
// build settings pointing at it.
class DemoShop final
{
public:
    // extraBuildSettings are merged over the demo build's settings (e.g. "MODULES").
    explicit DemoShop(const QJsonObject &extraBuildSettings = {});
    ~DemoShop();

    demoshop::Server &server() { return *m_server; }
    [[nodiscard]] QString baseUrl() const;
    // Requests the shop has received for an endpoint ("GET_setting", "/dravik/...").
    [[nodiscard]] int requestCount(const std::string &endpoint) const;

    // The demo build's settings as the app sees them with this shop.
    [[nodiscard]] static QJsonObject buildSettings(const QString &shopUrl);

private:
    std::unique_ptr<demoshop::Server> m_server;
};

// The demo's main domain: the sub-site shops of demo-shop/data/sites (each its own name,
// colours and catalogue), started in this process on free ports, and the given shop serving the
// main-domain document that lists them.
class DemoSubSites final
{
public:
    explicit DemoSubSites(demoshop::Server &mainDomain);
    ~DemoSubSites();

    static constexpr int Count = 2;
    // 0: "ستاره نو موبایل", 1: "ستاره نو گیم".
    demoshop::Server &site(int index) { return *m_sites.at(std::size_t(index)); }
    [[nodiscard]] QString siteUrl(int index) const;

private:
    std::vector<std::unique_ptr<demoshop::Server>> m_sites;
};

// A test with a running demo shop and the app's screens registered.
class ShopTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    DemoShop &shop() { return *m_shop; }

    std::unique_ptr<DemoShop> m_shop;
};

// The text of a file of the demo shop's data folder.
[[nodiscard]] QString demoShopData(const QString &fileName);

} // namespace testsupport
