#include "DemoShop.h"

#include <app/ScreenRegistry.h>

#include <platform/BuildSettings.h>
#include <platform/Http.h>

#include <QFile>

namespace testsupport {

demoshop::Options testShopOptions(std::string dataDir)
{
    demoshop::Options options{std::move(dataDir), DEMO_SHOP_MEDIA_DIR, "", ""};
    options.testHooks = true; // the SMS outbox and whole bodies in the request log
    return options;
}

QJsonObject DemoShop::buildSettings(const QString &shopUrl)
{
    return QJsonObject{
        {"CFBundleName", QStringLiteral("فروشگاه نمونه")},
        {"TEST_MODE", false},
        {"SHOP_URL", shopUrl},
        {"MODULES", QJsonObject{}},
        {"MAP_API_KEY", "AIzaDemoKeyForTheBundledDemoShop0000000"},
        {"PUSH_APP_ID", "00000000-0000-4000-8000-00000000test"},
    };
}

DemoShop::DemoShop(const QJsonObject &extraBuildSettings)
    : m_server(std::make_unique<demoshop::Server>(testShopOptions(DEMO_SHOP_DATA_DIR)))
{
    const int port = m_server->start(0);
    EXPECT_GT(port, 0) << "the demo shop did not start";
    QJsonObject settings = buildSettings(baseUrl());
    for (auto it = extraBuildSettings.begin(); it != extraBuildSettings.end(); ++it)
        settings.insert(it.key(), it.value());
    platform::BuildSettings::setCurrent(settings);
}

DemoShop::~DemoShop()
{
    m_server->stop();
}

QString DemoShop::baseUrl() const
{
    return QString::fromStdString(m_server->baseUrl());
}

int DemoShop::requestCount(const std::string &endpoint) const
{
    return int(m_server->requestsTo(endpoint).size());
}

DemoSubSites::DemoSubSites(demoshop::Server &mainDomain)
{
    std::vector<std::string> urls;
    for (const char *name : {"mobile", "gaming"}) {
        auto site = std::make_unique<demoshop::Server>(
            testShopOptions(std::string(DEMO_SHOP_DATA_DIR "/sites/") + name));
        EXPECT_GT(site->start(0), 0) << "a sub-site did not start";
        urls.push_back(site->baseUrl());
        m_sites.push_back(std::move(site));
    }
    mainDomain.setSubSites(urls);
    mainDomain.setSettingsDocument(demoShopData("main-domain.json").toStdString());
}

DemoSubSites::~DemoSubSites()
{
    for (auto &site : m_sites)
        site->stop();
}

QString DemoSubSites::siteUrl(int index) const
{
    return QString::fromStdString(m_sites.at(std::size_t(index))->baseUrl());
}

void ShopTest::SetUp()
{
    m_shop = std::make_unique<DemoShop>();
    platform::Http::setTimeoutMs(10000);
    static bool registered = false;
    if (!registered) {
        app::registerScreens();
        registered = true;
    }
}

void ShopTest::TearDown()
{
    m_shop.reset();
}

QString demoShopData(const QString &fileName)
{
    QFile file(QStringLiteral(DEMO_SHOP_DATA_DIR "/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace testsupport
