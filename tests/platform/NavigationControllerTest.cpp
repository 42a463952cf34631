#include "ProbeScreen.h"

#include <platform/BarButtonItem.h>
#include <platform/NavigationBar.h>
#include <platform/NavigationController.h>

#include <support/TestSupport.h>

#include <QToolButton>

#include <gtest/gtest.h>

using namespace platform;
using platformtest::Journal;
using platformtest::ProbeScreen;

namespace {
struct ShownStack
{
    ShownStack()
        : root(new ProbeScreen(QStringLiteral("A"), journal))
        , nav(root)
    {
        nav.resize(375, 667);
        nav.show();
        journal->clear();
    }

    ProbeScreen *push(const QString &name)
    {
        auto *screen = new ProbeScreen(name, journal);
        nav.pushViewController(screen);
        return screen;
    }

    Journal journal = platformtest::newJournal();
    ProbeScreen *root;
    NavigationController nav;
};
} // namespace

TEST(NavigationController, PushPopAndPopToRootCallLifecycleInNaturalOrder)
{
    ShownStack stack;
    QPointer<ProbeScreen> b = stack.push(QStringLiteral("B"));
    EXPECT_EQ(*stack.journal, QStringList({"A.willDisappear", "B.didLoad", "B.willAppear",
                                           "A.didDisappear", "B.didAppear"}));

    stack.journal->clear();
    stack.nav.popViewController();
    EXPECT_EQ(*stack.journal,
              QStringList({"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
    EXPECT_TRUE(testsupport::waitUntil([&] { return b.isNull(); }));

    QPointer<ProbeScreen> c = stack.push(QStringLiteral("C"));
    QPointer<ProbeScreen> d = stack.push(QStringLiteral("D"));
    stack.journal->clear();
    stack.nav.popToRootViewController();
    EXPECT_EQ(*stack.journal,
              QStringList({"D.willDisappear", "A.willAppear", "D.didDisappear", "A.didAppear"}));
    EXPECT_EQ(stack.nav.viewControllers(), QList<ViewController *>({stack.root}));
    EXPECT_TRUE(testsupport::waitUntil([&] { return c.isNull() && d.isNull(); }));
}

TEST(NavigationController, StackThatIsNotShownCallsNothingUntilItIs)
{
    Journal journal = platformtest::newJournal();
    NavigationController nav(new ProbeScreen(QStringLiteral("A"), journal));
    nav.pushViewController(new ProbeScreen(QStringLiteral("B"), journal));
    EXPECT_TRUE(journal->isEmpty());

    nav.show();
    EXPECT_EQ(*journal, QStringList({"B.didLoad", "B.willAppear", "B.didAppear"}));
}

TEST(NavigationController, SetViewControllersReleasesTheScreensThatLeave)
{
    ShownStack stack;
    QPointer<ProbeScreen> b = stack.push(QStringLiteral("B"));
    auto *c = new ProbeScreen(QStringLiteral("C"), stack.journal);
    stack.journal->clear();

    stack.nav.setViewControllers({stack.root, c});

    EXPECT_EQ(*stack.journal, QStringList({"B.willDisappear", "C.didLoad", "C.willAppear",
                                           "B.didDisappear", "C.didAppear"}));
    EXPECT_EQ(stack.nav.topViewController(), c);
    EXPECT_TRUE(testsupport::waitUntil([&] { return b.isNull(); }));
    EXPECT_EQ(stack.nav.viewControllers().size(), 2);
}

TEST(NavigationController, BarShowsTheTopScreensTitleAndItemsAndFollowsTheirChanges)
{
    ShownStack stack;
    NavigationBar *bar = stack.nav.navigationBar();
    stack.root->setTitle(QStringLiteral("خانه"));
    auto *search = new BarButtonItem(QStringLiteral("جستجو"));
    stack.root->setRightBarButtonItems({search});
    EXPECT_EQ(bar->title(), QStringLiteral("خانه"));
    EXPECT_EQ(bar->rightItems(), QList<BarButtonItem *>({search}));
    EXPECT_TRUE(bar->leftItems().isEmpty()); // the root has no back button

    ProbeScreen *b = stack.push(QStringLiteral("B"));
    b->setTitle(QStringLiteral("محصول"));
    EXPECT_EQ(bar->title(), QStringLiteral("محصول"));
    EXPECT_TRUE(bar->rightItems().isEmpty());
    // Back, with a short title: the whole title of the screen below would take the room of
    // this screen's own.
    ASSERT_EQ(bar->leftItems().size(), 1);
    EXPECT_EQ(bar->leftItems().first()->text(), QStringLiteral("→ بازگشت"));
    stack.root->setBackBarButtonTitle(QStringLiteral("خانه"));
    EXPECT_EQ(bar->leftItems().first()->text(), QStringLiteral("→ خانه"));

    int taps = 0;
    auto *share = new BarButtonItem(QStringLiteral("اشتراک"), [&] { ++taps; });
    b->setRightBarButtonItems({share});
    EXPECT_EQ(bar->rightItems(), QList<BarButtonItem *>({share}));
    const auto buttons = bar->findChildren<QToolButton *>();
    const auto shareButton = std::find_if(buttons.begin(), buttons.end(), [](QToolButton *t) {
        return t->isVisible() && t->text() == QStringLiteral("اشتراک");
    });
    ASSERT_NE(shareButton, buttons.end());
    (*shareButton)->click();
    EXPECT_EQ(taps, 1);

    bar->leftItems().first()->tap(); // back
    EXPECT_EQ(stack.nav.topViewController(), stack.root);
    EXPECT_EQ(bar->title(), QStringLiteral("خانه"));
    EXPECT_EQ(bar->rightItems(), QList<BarButtonItem *>({search}));

    stack.nav.setNavigationBarHidden(true);
    EXPECT_TRUE(stack.nav.isNavigationBarHidden());
    EXPECT_FALSE(bar->isVisible());
}
