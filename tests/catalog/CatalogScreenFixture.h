#pragma once

// The catalogue's screens in a phone-sized window against the demo shop, and the customer's
// ways of touching them.

#include "support/DemoShop.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <core/AppSetting.h>
#include <core/ObjProduct.h>

#include <platform/BarButtonItem.h>
#include <platform/BuildSettings.h>
#include <platform/CollectionView.h>
#include <platform/Http.h>
#include <platform/NavigationBar.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>
#include <platform/ViewController.h>
#include <platform/Window.h>

#include <views/LoadStateView.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace catalogtest {

class CatalogScreenTest : public testsupport::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        storeShopSettings();
        window = std::make_unique<platform::Window>();
        nav = new platform::NavigationController(new platform::ViewController);
        window->setRootViewController(nav);
        window->show();
        testsupport::pump(10);
    }
    void TearDown() override
    {
        window.reset();
        testsupport::pump(10);
        ShopTest::TearDown();
    }

    // The demo shop's settings document, with one shop setting changed when asked.
    void storeShopSettings(const QString &key = {}, const QJsonValue &value = {})
    {
        QString text = testsupport::demoShopData(QStringLiteral("settings.json"));
        text.replace(QStringLiteral("{{BASE}}"), shop().baseUrl());
        QJsonObject document = QJsonDocument::fromJson(text.toUtf8()).object();
        if (!key.isEmpty()) {
            QJsonArray settings = document.value("shop_setting").toArray();
            for (qsizetype i = 0; i < settings.size(); ++i) {
                if (settings.at(i).toObject().value("key").toString() == key)
                    settings.removeAt(i--);
            }
            if (!value.isUndefined())
                settings.append(QJsonObject{{"key", key}, {"value", value}});
            document.insert("shop_setting", settings);
        }
        AppSetting().UpdateSetting(QString::fromUtf8(QJsonDocument(document).toJson()));
    }

    // Switches optional modules of the build on.
    void setModules(const QJsonObject &modules)
    {
        QJsonObject settings = testsupport::DemoShop::buildSettings(shop().baseUrl());
        settings.insert("MODULES", modules);
        platform::BuildSettings::setCurrent(settings);
    }

    // Makes the screen by its storyboard identifier, hands it its values and pushes it.
    template <typename Screen>
    Screen *open(const char *identifier, const std::function<void(Screen *)> &setup = {})
    {
        auto *screen = qobject_cast<Screen *>(
            platform::Storyboard::named("Main").instantiate(QString::fromLatin1(identifier)));
        EXPECT_NE(screen, nullptr) << identifier;
        if (!screen)
            return nullptr;
        if (setup)
            setup(screen);
        nav->pushViewController(screen);
        testsupport::pump(10);
        return screen;
    }

    [[nodiscard]] platform::ViewController *top() const { return nav->topViewController(); }

    // A product record of the shop, changed by the members given.
    ObjProduct shopProduct(int id, const QJsonObject &changes = {})
    {
        std::optional<QString> text;
        platform::Http::get(
            shop().baseUrl() + QStringLiteral("?velmora_related&ids=%5B%1%5D").arg(id),
            [&](const platform::HttpResponse &reply) { text = QString::fromUtf8(reply.body); });
        EXPECT_TRUE(testsupport::waitUntil([&] { return text.has_value(); }));
        QJsonObject record =
            QJsonDocument::fromJson(text.value_or(QString()).toUtf8())["products"][0].toObject();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            record.insert(it.key(), it.value());
        return ObjProduct::initWithDic(record);
    }

    // Request targets that reached the shop for an endpoint, in order.
    [[nodiscard]] std::vector<std::string> targets(const std::string &endpoint) const
    {
        std::vector<std::string> out;
        for (const auto &request : m_shop->server().requestsTo(endpoint))
            out.push_back(request.target);
        return out;
    }

    // A tap through the window at the middle of the widget (or at a point of it), scrolled into
    // view first; it must show there uncovered.
    static void tap(QWidget *widget, QPoint at = QPoint(-1, -1))
    {
        realinput::tapInView(widget, at);
    }

    // Taps the bar's button of the item.
    void tapBarItem(platform::BarButtonItem *item)
    {
        ASSERT_NE(item, nullptr);
        for (QToolButton *button : nav->navigationBar()->findChildren<QToolButton *>()) {
            const bool its = item->objectName().isEmpty()
                                 ? button->text() == item->text() && !item->text().isEmpty()
                                 : button->objectName() == item->objectName();
            if (button->isVisible() && its) {
                tap(button);
                return;
            }
        }
        ADD_FAILURE() << "no bar button shows " << item->text().toStdString();
    }

    // The load-state view that a screen or a block shows over its content.
    static LoadStateView *loadState(QWidget *owner)
    {
        return owner->findChild<LoadStateView *>(QStringLiteral("loadState"),
                                                 Qt::FindDirectChildrenOnly);
    }
    // Whether it shows something other than the spinner.
    static bool settled(QWidget *owner)
    {
        const LoadStateView *state = loadState(owner);
        return state && state->state() != LoadStateView::State::Loading;
    }
    // The text it shows (nothing there, or why it failed); empty while it shows none.
    static QString loadStateText(QWidget *owner)
    {
        LoadStateView *state = loadState(owner);
        const auto *text =
            state ? state->findChild<QLabel *>(QStringLiteral("loadStateText")) : nullptr;
        return text && state->isVisibleTo(owner) && text->isVisibleTo(state) ? text->text()
                                                                             : QString();
    }
    // Its «تلاش دوباره», when it shows one.
    static QPushButton *retryButton(QWidget *owner)
    {
        LoadStateView *state = loadState(owner);
        auto *button =
            state ? state->findChild<QPushButton *>(QStringLiteral("btnRetry")) : nullptr;
        return button && state->isVisibleTo(owner) && button->isVisibleTo(state) ? button
                                                                                 : nullptr;
    }
    // Taps «تلاش دوباره» through the window.
    static void tapRetry(QWidget *owner)
    {
        QPushButton *button = retryButton(owner);
        ASSERT_NE(button, nullptr);
        realinput::tap(button);
    }

    // Turns the mouse wheel over the widget: notches > 0 scroll down.
    static void wheel(QWidget *widget, int notches)
    {
        const QPoint at = widget->rect().center();
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
        testsupport::pump(1);
    }

    // The leftmost and the rightmost column of dark ink (text) the widget draws, in the
    // coordinates of another widget (its own by default); right < left when it draws none.
    static std::pair<int, int> inkSpan(QWidget *widget, QWidget *in = nullptr)
    {
        const QImage image = widget->grab().toImage();
        int left = image.width();
        int right = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 110) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        if (!in || right < 0)
            return {left, right};
        return {widget->mapTo(in, QPoint(left, 0)).x(), widget->mapTo(in, QPoint(right, 0)).x()};
    }

    std::unique_ptr<platform::Window> window;
    platform::NavigationController *nav = nullptr;
};

} // namespace catalogtest
