/*
 * Checks the toast label the app lays over its window. It must sit over the navigation bar and be
 * centred within the column the app is drawn in. Short text must stay on one line, and long text
 * must wrap to the full width. Clicks must pass through the toast to the bar item under it. The
 * toast must go once its duration has passed on the test clock, and a newer toast must hide an
 * older one. Each test builds a Screen, shows a toast and finds it among the window's children as
 * a QLabel named "toast".
 */
#include <platform/BarButtonItem.h>
#include <platform/NavigationBar.h>
#include <platform/NavigationController.h>
#include <platform/Timer.h>
#include <platform/Toast.h>
#include <platform/Window.h>

#include <support/TestSupport.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using platform::Toast;

namespace {

// The app's window showing a screen under a navigation bar with a button under the bar.
struct Screen
{
    // Builds a page with a full-width button 60 pixels tall at its top, under a navigation
    // controller. It then waits until the window is exposed, so that the mapped geometries used by
    // the tests are real.
    explicit Screen(int width = 375)
    {
        auto *page = new platform::ViewController;
        button = new QPushButton(QStringLiteral("افزودن"), page);
        button->setGeometry(0, 0, width, 60);
        nav = new platform::NavigationController(page);
        page->setTitle(QStringLiteral("فروشگاه نمونه"));
        window.setRootViewController(nav);
        window.resize(width, 667);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    [[nodiscard]] QLabel *toast() const
    {
        const QList<QLabel *> toasts = window.findChildren<QLabel *>(QStringLiteral("toast"));
        // The last label found is returned when several share the name; null means no toast was
        // made.
        return toasts.isEmpty() ? nullptr : toasts.last();
    }

    // Held for each test's whole run; the toast's expiry is reached only by advancing this clock.
    platform::TestClock clock;
    platform::Window window;
    platform::NavigationController *nav = nullptr;
    QPushButton *button = nullptr;
};

QFont toastFont()
{
    QFont font;
    font.setPointSize(12);
    return font;
}

} // namespace

TEST(Toast, AShortTextTakesOneLineOverTheBarAndALongOneWrapsAtTheWindowWidth)
{
    struct Case
    {
        int width;
        QString text;
        bool oneLine;
    };
    const QString longText = QStringLiteral("این محصول در حال حاضر موجود نیست؛ لطفا بعدا دوباره "
                                            "سر بزنید یا از محصولات مشابه دیدن کنید");
    // A wide window shows the app in a column of the widest phone's width.
    for (const Case &c : {Case{375, QStringLiteral("سبد خرید خالی است"), true},
                          Case{375, longText, false}, Case{1024, longText, false}}) {
        Screen s(c.width);
        Toast::show(c.text, Qt::white, toastFont(), Qt::darkBlue, Toast::ShortMs);
        QLabel *toast = s.toast();
        ASSERT_NE(toast, nullptr);
        const QRect r(toast->mapTo(&s.window, QPoint(0, 0)), toast->size());
        const int bar = s.nav->navigationBar()->height();
        const int line = QFontMetrics(toastFont()).lineSpacing();
        // The allowed column is the smaller of the window width and Screen::MaximumWidth, so a
        // 1024-pixel window is checked against the maximum width rather than its own width.
        const int column = std::min(c.width, platform::Screen::MaximumWidth);
        EXPECT_GE(r.top(), 0);
        EXPECT_LE(r.top(), Toast::Margin) << "over the bar";
        if (c.oneLine) {
            // A one-line toast ends within the bar's height, so it never reaches the button placed
            // at the top of the page under the bar.
            EXPECT_LE(r.bottom(), bar) << "the screen's content stays in view";
            EXPECT_FALSE(
                r.intersects(QRect(s.button->mapTo(&s.window, QPoint(0, 0)), s.button->size())));
        }
        EXPECT_NEAR(r.center().x(), c.width / 2, 1);
        EXPECT_LE(r.width(), column - 2 * Toast::Margin);
        // The padding cancels on both sides, so this amounts to height >= heightForWidth(width):
        // the label is tall enough for all its wrapped text.
        EXPECT_GE(r.height() - 2 * Toast::PaddingV,
                  toast->heightForWidth(r.width()) - 2 * Toast::PaddingV)
            << "the whole text fits";
        if (c.oneLine) {
            // Less than two line spacings of text plus the padding means exactly one line.
            EXPECT_LT(r.height(), 2 * line + 2 * Toast::PaddingV) << c.width;
        } else {
            // A long text uses more than three quarters of the widest allowed width, so it wrapped
            // at the available width and not in a narrow box.
            EXPECT_GT(r.width(), (column - 2 * Toast::Margin) * 3 / 4) << "wrapped at the width";
            EXPECT_GE(r.height(), 2 * line) << "wrapped, not cut";
        }
    }
}

TEST(Toast, TapsGoThroughTheToastAndItGoesByItself)
{
    Screen s;
    int taps = 0;
    s.nav->topViewController()->setRightBarButtonItems(
        {new platform::BarButtonItem(QStringLiteral("جستجو"), [&] { ++taps; })});
    // Events are processed so the bar shows the new item before its tool button is looked up.
    testsupport::pump(10);
    Toast::show(QStringLiteral("این کالا به سبد خرید شما اضافه شد؛ برای دیدن سبد خرید به "
                               "صفحه سبد بروید"),
                Qt::white, toastFont(), Qt::darkBlue, Toast::ShortMs);
    QLabel *toast = s.toast();
    ASSERT_NE(toast, nullptr);
    // The bar's item under the toast takes the tap.
    QToolButton *item = nullptr;
    for (QToolButton *button : s.nav->navigationBar()->findChildren<QToolButton *>()) {
        if (button->isVisible() && button->text() == QStringLiteral("جستجو"))
            item = button;
    }
    ASSERT_NE(item, nullptr);
    const QRect both = QRect(toast->mapTo(&s.window, QPoint(0, 0)), toast->size())
                           .intersected(QRect(item->mapTo(&s.window, QPoint(0, 0)), item->size()));
    ASSERT_FALSE(both.isEmpty()) << "the toast lies over the item";
    // The click lands at the centre of the area the toast and the item share; one counted tap
    // shows that the toast did not take the mouse.
    QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, both.center());
    EXPECT_EQ(taps, 1);

    // The QPointer becomes null when the label is deleted, which is how the toast's going is
    // observed.
    QPointer<QLabel> guard(toast);
    s.clock.advance(Toast::ShortMs);
    // The toast's removal is awaited rather than checked at once after the clock reaches its due
    // time.
    EXPECT_TRUE(testsupport::waitUntil([&] { return guard.isNull(); }));
}

TEST(Toast, ANewerToastTakesThePlaceOfAnOlderOneStillUp)
{
    Screen s(375);
    Toast::show(QStringLiteral("ثبت نام شما با موفقیت انجام شد"), Qt::white, toastFont(),
                Qt::darkBlue, Toast::LongMs);
    Toast::show(QStringLiteral("وارد شدید"), Qt::white, toastFont(), Qt::darkBlue, Toast::ShortMs);
    QStringList shown;
    // Both labels may still exist as children, so only the visible ones are collected; just the
    // newer text may show.
    for (QLabel *toast : s.window.findChildren<QLabel *>(QStringLiteral("toast"))) {
        if (toast->isVisible())
            shown.append(toast->text());
    }
    EXPECT_EQ(shown, QStringList{QStringLiteral("وارد شدید")});
}
