#pragma once

#include <app/ScreenRegistry.h>

#include <demoshop/Server.h>

#include <platform/Application.h>
#include <platform/BuildSettings.h>
#include <platform/Fonts.h>
#include <platform/ImageLoader.h>
#include <platform/UserDefaults.h>

#include <QApplication>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace bench {

// The app's platform set up in a benchmark process (its QApplication made), with its
// preferences and picture cache in a temporary folder that lasts as long as the process, and
// its screens registered, against a demo shop of its own on 127.0.0.1 that the build settings
// name. nullptr, said on stderr, when the shop cannot listen.
inline std::unique_ptr<demoshop::Server> startAppAgainstDemoShop(const char *program)
{
    static QTemporaryDir dir;
    QApplication::setLayoutDirection(Qt::RightToLeft);
    platform::Application::initResources();
    platform::Fonts::install();
    platform::UserDefaults::setStoragePath(dir.filePath("bench.sqlite"));
    platform::ImageLoader::instance().setDiskCacheDirectory(dir.filePath("images"));
    auto shop = std::make_unique<demoshop::Server>(
        demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""});
    if (shop->start(0) < 0) {
        std::fprintf(stderr, "%s: the demo shop cannot listen\n", program);
        return nullptr;
    }
    QJsonObject settings = platform::BuildSettings::current().all();
    settings.insert("SHOP_URL", QString::fromStdString(shop->baseUrl()));
    platform::BuildSettings::setCurrent(settings);
    app::registerScreens();
    return shop;
}

} // namespace bench
