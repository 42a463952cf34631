#include <platform/BarButtonItem.h>
#include <platform/IconFont.h>
#include <platform/NavigationBar.h>

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The main page's bar at the phone size: menu, basket and search at the leading side, a menu
// at the trailing side.
struct PhoneBar
{
    explicit PhoneBar(int width = 375)
    {
        const QFont glyphs = IconFont::font(24);
        for (const char *name : {"fa-bars", "fa-shopping-cart", "fa-search"})
            leading.append(new BarButtonItem(IconFont::glyph(QString::fromUtf8(name)), glyphs));
        trailing.append(new BarButtonItem(IconFont::glyph(QStringLiteral("fa-bars")), glyphs));
        bar.resize(width, NavigationBar::Height);
        bar.setItems(leading, trailing);
        bar.show();
    }
    ~PhoneBar() { qDeleteAll(leading + trailing); }

    [[nodiscard]] QList<QRect> buttonRects() const
    {
        QList<QRect> rects;
        for (const QToolButton *button : bar.findChildren<QToolButton *>()) {
            if (button->isVisible())
                rects.append(button->geometry());
        }
        return rects;
    }
    [[nodiscard]] QRect buttonOf(const BarButtonItem *item) const
    {
        for (const QToolButton *button : bar.findChildren<QToolButton *>()) {
            if (button->isVisible() && button->text() == item->text())
                return button->geometry();
        }
        return {};
    }

    NavigationBar bar;
    QList<BarButtonItem *> leading;
    QList<BarButtonItem *> trailing;
};

} // namespace

TEST(NavigationBar, TheTitleTakesTheRoomBetweenTheButtonGroupsAndElidesWhenItMust)
{
    struct Case
    {
        int width;
        const char *title;
        bool elided;
        bool centred; // else moved towards the side with more room
    };
    const QString longTitle = QStringLiteral("فروشگاه بزرگ لوازم خانگی و آشپزخانه و دکوراسیون");
    for (const Case &c : {Case{375, "فروشگاه نمونه", false, false},
                          Case{375, nullptr, true, false}, Case{1024, nullptr, false, true}}) {
        PhoneBar b(c.width);
        const QString title = c.title ? QString::fromUtf8(c.title) : longTitle;
        b.bar.setTitle(title);
        const QRect shown = b.bar.titleGeometry();
        EXPECT_EQ(b.bar.title(), title);
        EXPECT_GT(shown.width(), 60) << c.width;
        for (const QRect &button : b.buttonRects())
            EXPECT_FALSE(shown.intersects(button)) << c.width;
        if (c.elided) {
            EXPECT_TRUE(b.bar.shownTitle().endsWith(QChar(0x2026))) << "ends in an ellipsis";
            EXPECT_LE(QFontMetrics(b.bar.titleFont()).horizontalAdvance(b.bar.shownTitle()),
                      shown.width());
        } else {
            EXPECT_EQ(b.bar.shownTitle(), title);
        }
        if (c.centred) {
            EXPECT_NEAR(shown.center().x(), c.width / 2, 2) << "centred on the bar";
        }
    }
}

TEST(NavigationBar, ABadgeIsABubbleOnItsItemsGlyphAndAHiddenItemTakesNoRoom)
{
    PhoneBar b;
    BarButtonItem *basket = b.leading.at(1);
    const QRect searchBefore = b.buttonOf(b.leading.at(2));
    auto *bubble = b.bar.findChild<QWidget *>(QStringLiteral("badge"));

    basket->setBadge(QStringLiteral("3"));
    QList<QWidget *> shownBubbles;
    for (QWidget *w : b.bar.findChildren<QWidget *>(QStringLiteral("badge"))) {
        if (w->isVisible())
            shownBubbles.append(w);
    }
    ASSERT_EQ(shownBubbles.size(), 1);
    bubble = shownBubbles.first();
    const QRect glyph = b.buttonOf(basket);
    EXPECT_TRUE(bubble->geometry().intersects(glyph)) << "on the basket glyph";
    EXPECT_LT(bubble->geometry().center().y(), NavigationBar::Height / 2) << "at its top";
    EXPECT_LE(bubble->height(), 18) << "a small bubble";
    const QImage drawn = b.bar.grab(bubble->geometry()).toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.rect().center() + QPoint(0, 4)).alpha(), 255);

    basket->setBadge(QString());
    EXPECT_FALSE(bubble->isVisible()) << "no bubble for an empty badge";

    // A hidden item keeps its place in the list but not in the bar.
    b.leading.insert(2, new BarButtonItem(QStringLiteral("7")));
    b.leading.at(2)->setHidden(true);
    b.bar.setItems(b.leading, b.trailing);
    EXPECT_EQ(b.bar.leftItems().size(), 4);
    EXPECT_EQ(b.buttonOf(b.leading.at(3)), searchBefore);
    EXPECT_EQ(b.buttonOf(b.leading.at(2)), QRect());
}
