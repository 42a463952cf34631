#pragma once

// Starts the app against the demo shop up to its main page, with stand-ins for the screens the
// main page opens, and helpers to shape the settings document the shop serves.

#include "support/DemoShop.h"
#include "support/TestSupport.h"

#include <views/CellPrd12.h>
#include <home/VCBlog.h>
#include <start/VCSplash.h>
#include <home/VCMainPage.h>
#include <home/blocks/CVHList.h>
#include <views/LoadStateView.h>
#include <core/Navigator.h>

#include <platform/Application.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/Spinner.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>
#include <platform/TabBarController.h>
#include <platform/Window.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFontMetrics>
#include <QLabel>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace mainpagetest {

// The web page and the post page live in a library of their own: their stand-in takes their
// typed values and keeps them as properties that a test reads.
class WebScreenStandIn final : public platform::ViewController,
                               public WebPageInput,
                               public PostPageInput
{
public:
    void setStr_url(const QString &address) override { setProperty("str_url", address); }
    void setPost(const QJsonObject &post) override { setProperty("post", post); }
    void resetPost() override { setProperty("post", QVariant()); }
    void setPost_id(int postId) override { setProperty("post_id", postId); }
};

// Plain screens under the identifiers the main page opens, for as long as the object lives, so
// that a test can read what a screen was handed. Identifiers whose real screen is registered
// are left alone. Afterwards each stand-in is made unknown again.
class ScreenStandIns final
{
public:
    ScreenStandIns()
        : ScreenStandIns({"VCProductsByCat", "VCShowProduct", "VCCats", "VCLogin", "VCWebView",
                          "VCBlog", "VCRegister", "VCSearch", "VCBasket", "VCOrderByID",
                          "VCChangePass", "VCPostShow", "VCBlogPostList", "VCCustomerOrders",
                          "VCWallet", "VCProfRegister", "VCCustomeCat"})
    {
    }
    // Stand-ins for these identifiers only.
    explicit ScreenStandIns(std::initializer_list<const char *> identifiers)
    {
        platform::Storyboard &board = platform::Storyboard::named(QStringLiteral("Main"));
        for (const char *id : identifiers) {
            const QString identifier = QString::fromLatin1(id);
            if (board.hasScreen(identifier) && !standInIds().contains(identifier))
                continue; // the real screen
            if (identifier == QLatin1String("VCWebView") ||
                identifier == QLatin1String("VCPostShow"))
                board.registerScreen(identifier, [] { return new WebScreenStandIn; });
            else
                board.registerScreen(identifier, [] { return new platform::ViewController; });
            standInIds().insert(identifier);
            m_ids.append(identifier);
        }
    }
    ~ScreenStandIns()
    {
        platform::Storyboard &board = platform::Storyboard::named(QStringLiteral("Main"));
        for (const QString &id : std::as_const(m_ids)) {
            board.registerScreen(id, {});
            // Unknown again: a real screen registered later is a real screen.
            standInIds().remove(id);
        }
    }
    ScreenStandIns(const ScreenStandIns &) = delete;
    ScreenStandIns &operator=(const ScreenStandIns &) = delete;

private:
    // Identifiers stood in for now.
    static QSet<QString> &standInIds()
    {
        static QSet<QString> ids;
        return ids;
    }

    QStringList m_ids;
};

// Whether a label's whole text fits its room (its contents less margin and indent): on one
// line, or wrapped to the room's width when the label wraps.
inline ::testing::AssertionResult textFits(const QLabel *label)
{
    const int inset = label->margin() + std::max(0, label->indent());
    const QRect room = label->contentsRect().marginsRemoved(
        QMargins(inset, label->margin(), label->margin(), label->margin()));
    const QFontMetrics metrics(label->font());
    const QRect needed =
        label->wordWrap()
            ? metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                   int(Qt::TextWordWrap | Qt::AlignRight), label->text())
            : metrics.boundingRect(label->text());
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "needs " << needed.width() << "x" << needed.height()
                                         << ", has " << room.width() << "x" << room.height();
}

// The load state of a screen or block (the spinner, the empty text, or why it did not load).
inline LoadStateView *loadStateOf(const QWidget *place)
{
    return place ? place->findChild<LoadStateView *>(QStringLiteral("loadState"),
                                                     Qt::FindDirectChildrenOnly)
                 : nullptr;
}

// What the load state says.
inline QString loadStateText(const QWidget *place)
{
    const LoadStateView *state = loadStateOf(place);
    const auto *text =
        state ? state->findChild<QLabel *>(QStringLiteral("loadStateText")) : nullptr;
    return text ? text->text() : QString();
}

// The demo shop's own settings document.
inline QJsonObject demoDocument(const QString &file = QStringLiteral("settings.json"))
{
    return QJsonDocument::fromJson(testsupport::demoShopData(file).toUtf8()).object();
}

// Sets (or adds) one "shop_setting" entry.
inline void setSetting(QJsonObject &document, const QString &key, const QJsonValue &value)
{
    QJsonArray settings = document.value(QStringLiteral("shop_setting")).toArray();
    bool found = false;
    for (qsizetype i = 0; i < settings.size(); ++i) {
        QJsonObject entry = settings.at(i).toObject();
        if (entry.value(QStringLiteral("key")).toString() == key) {
            entry.insert(QStringLiteral("value"), value);
            settings.replace(i, entry);
            found = true;
        }
    }
    if (!found)
        settings.append(QJsonObject{{"key", key}, {"value", value}});
    document.insert(QStringLiteral("shop_setting"), settings);
}

inline std::string documentText(const QJsonObject &document)
{
    return QJsonDocument(document).toJson(QJsonDocument::Compact).toStdString();
}

// A menu entry of the settings document.
inline QJsonObject menu(const QString &position, const QJsonValue &items)
{
    return QJsonObject{{"position", position}, {"items", items}};
}

inline QJsonObject menuItem(const QJsonValue &action, const QString &title = QStringLiteral("t"),
                            const QString &value = QString())
{
    return QJsonObject{{"title", title}, {"pic", ""}, {"action", action}, {"value", value}};
}

// The app in a window against the demo shop: the start-up screen is the root and presents the
// main navigation once the settings have arrived.
class MainPageTest : public testsupport::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        standIns = std::make_unique<ScreenStandIns>();
        window = std::make_unique<platform::Window>();
        splash = static_cast<VCSplash *>(
            platform::Storyboard::named(QStringLiteral("Main")).instantiate("VCSplash"));
        window->setRootViewController(splash);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        testsupport::pump(10);
        standIns.reset();
        ShopTest::TearDown();
    }

    // The main navigation the start-up screen presents (the first tab in tab mode).
    [[nodiscard]] platform::NavigationController *navigation() const
    {
        platform::ViewController *presented = splash ? splash->presentedViewController() : nullptr;
        if (auto *tabs = qobject_cast<platform::TabBarController *>(presented))
            presented = tabs->viewControllers().value(0);
        return qobject_cast<platform::NavigationController *>(presented);
    }
    // The class names of the page's items, top to bottom.
    [[nodiscard]] QStringList itemClasses() const
    {
        QStringList names;
        for (QWidget *view : page()->linearLayoutView()->views())
            names.append(QString::fromLatin1(view->metaObject()->className()));
        return names;
    }
    [[nodiscard]] VCMainPage *page() const
    {
        platform::NavigationController *nav = navigation();
        return nav && !nav->viewControllers().isEmpty()
                   ? qobject_cast<VCMainPage *>(nav->viewControllers().first())
                   : nullptr;
    }
    // The screen on top of the main navigation, when it is not the main page.
    [[nodiscard]] platform::ViewController *openedScreen() const
    {
        platform::NavigationController *nav = navigation();
        platform::ViewController *top = nav ? nav->topViewController() : nullptr;
        return top == page() ? nullptr : top;
    }

    // The main page's product row (or grid) of a category, or nullptr.
    [[nodiscard]] CVHList *categoryRow(const QString &slug) const
    {
        for (QWidget *view : page()->linearLayoutView()->views()) {
            if (auto *list = qobject_cast<CVHList *>(view); list && list->my_slug() == slug)
                return list;
        }
        return nullptr;
    }

    // Waits for a cell of the row, in view, that shows a product the test wants; nullptr when
    // none comes.
    [[nodiscard]] static CellPrd12 *
    productCell(CVHList *row, const std::function<bool(const CellPrd12 *)> &wanted)
    {
        CellPrd12 *found = nullptr;
        testsupport::waitUntil([&] {
            for (platform::CollectionViewCell *visible : row->collectionV()->visibleCells()) {
                auto *candidate = qobject_cast<CellPrd12 *>(visible);
                if (candidate && candidate->prd() && wanted(candidate)) {
                    found = candidate;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // Serves the document, activates the application and waits for the main page with every
    // block made (those below the first screen come in slices after it).
    VCMainPage *start(const QJsonObject &document)
    {
        shop().server().setSettingsDocument(documentText(document));
        platform::Application::postBecameActive();
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return page() && page()->isViewLoaded() && !page()->isBuildingBlocks(); }));
        return page();
    }

    // The blog, as the side menu's blog item opens it on the demo shop's main page.
    VCBlog *openBlog()
    {
        start(demoDocument());
        page()->goBlog(QStringLiteral("وبلاگ فروشگاه"));
        auto *blog = qobject_cast<VCBlog *>(openedScreen());
        EXPECT_NE(blog, nullptr);
        return blog;
    }

    // Serves a new document and activates the application again; the splash fetches it and the
    // main page rebuilds when it changed.
    void serveAgain(const QJsonObject &document)
    {
        shop().server().setSettingsDocument(documentText(document));
        platform::Application::postBecameActive();
        // The spinner turns from the request until its reply has been handled; a rebuild then
        // makes its blocks below the first screen in slices.
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return !splash->loading()->isAnimating() && (!page() || !page()->isBuildingBlocks());
        }));
    }

    std::unique_ptr<ScreenStandIns> standIns;
    std::unique_ptr<platform::Window> window;
    VCSplash *splash = nullptr;
};

// The main page's own tests: the items of one class the page shows.
class VCMainPageTest : public MainPageTest
{
protected:
    template <typename T> [[nodiscard]] QList<T *> items() const
    {
        QList<T *> found;
        for (QWidget *view : page()->linearLayoutView()->views()) {
            if (auto *item = qobject_cast<T *>(view))
                found.append(item);
        }
        return found;
    }
};

// The lines of a log that pass keep, in order.
inline QStringList linesOf(const platform::LogRecorder &log,
                           const std::function<bool(const QString &)> &keep)
{
    QStringList lines;
    for (const platform::LogLine &line : log.entries()) {
        if (keep(line.text))
            lines.append(line.text);
    }
    return lines;
}

} // namespace mainpagetest
