#include <platform/Log.h>
#include <platform/Storyboard.h>
#include <platform/ViewController.h>

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

TEST(Storyboard, InstantiateNamesTheScreenAndAnUnknownIdentifierOnlyLogs)
{
    Storyboard &board = Storyboard::named(QStringLiteral("StoryboardTest"));
    board.clear();
    board.registerScreen(QStringLiteral("VCHome"), [] { return new ViewController; });
    LogRecorder log;

    std::unique_ptr<ViewController> home(board.instantiate(QStringLiteral("VCHome")));
    ViewController *missing = board.instantiate(QStringLiteral("VCMissing"));

    ASSERT_TRUE(home);
    EXPECT_EQ(home->storyboardIdentifier(), QStringLiteral("VCHome"));
    EXPECT_EQ(home->storyboard(), &board);
    EXPECT_EQ(missing, nullptr);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries().front().text,
              QStringLiteral("Storyboard (StoryboardTest) doesn't contain a view controller with "
                             "identifier 'VCMissing'"));
    board.clear();
}

TEST(Storyboard, SeguesAreLookedUpPerSourceScreen)
{
    Storyboard &board = Storyboard::named(QStringLiteral("StoryboardTest"));
    board.clear();
    board.registerSegue(QStringLiteral("VCSplash"), QStringLiteral("goMainPage"),
                        QStringLiteral("ui_nav_main"), Storyboard::SegueKind::Modal);
    board.registerSegue(QStringLiteral("VCMenu"), QStringLiteral("goMainPage"),
                        QStringLiteral("VCMainPage"), Storyboard::SegueKind::Push);

    const auto fromSplash = board.segue(QStringLiteral("VCSplash"), QStringLiteral("goMainPage"));
    const auto fromMenu = board.segue(QStringLiteral("VCMenu"), QStringLiteral("goMainPage"));

    ASSERT_TRUE(fromSplash && fromMenu);
    EXPECT_EQ(fromSplash->destination, QStringLiteral("ui_nav_main"));
    EXPECT_EQ(fromSplash->kind, Storyboard::SegueKind::Modal);
    EXPECT_EQ(fromMenu->destination, QStringLiteral("VCMainPage"));
    EXPECT_EQ(fromMenu->kind, Storyboard::SegueKind::Push);
    EXPECT_FALSE(board.segue(QStringLiteral("VCOther"), QStringLiteral("goMainPage")));
    board.clear();
}
