/*
 * Checks presentation, dismissal, segues and deletion of view controllers. It uses ProbeScreen,
 * whose lifecycle calls show up as "Name.event" entries in a shared journal. Each test builds a
 * Stage: a storyboard with the screens Source and Target and push and modal segues between them,
 * and a navigation controller over Source as the shown window's root. The journal is cleared after
 * setup, so only the test's own calls are recorded. Assertions compare the journal's order, the
 * links between presenting and presented screens, the lines a LogRecorder captured, and QPointers
 * that become null once screens are deleted.
 */
#include "ProbeScreen.h"

#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>
#include <platform/ViewController.h>
#include <platform/Window.h>

#include <support/TestSupport.h>

#include <gtest/gtest.h>

using namespace platform;
using platformtest::Journal;
using platformtest::ProbeScreen;

namespace {

const QString kBoard = QStringLiteral("ViewControllerTest");

// A shown window whose root is a navigation controller over the storyboard screen "Source".
struct Stage
{
    Stage()
    {
        Storyboard &board = Storyboard::named(kBoard);
        // The storyboard is fetched by name and so can hold registrations from an earlier Stage;
        // it is cleared here and again in the destructor.
        board.clear();
        for (const QString &id : {QStringLiteral("Source"), QStringLiteral("Target")}) {
            // Each factory captures this Stage and the screen's id, so every instantiated screen
            // writes to this Stage's journal.
            board.registerScreen(id, [this, id] { return new ProbeScreen(id, journal); });
        }
        board.registerSegue(QStringLiteral("Source"), QStringLiteral("push"),
                            QStringLiteral("Target"), Storyboard::SegueKind::Push);
        board.registerSegue(QStringLiteral("Source"), QStringLiteral("modal"),
                            QStringLiteral("Target"), Storyboard::SegueKind::Modal);
        // The cast holds because both registered factories return ProbeScreens.
        source = static_cast<ProbeScreen *>(board.instantiate(QStringLiteral("Source")));
        nav = new NavigationController(source);
        window.setRootViewController(nav);
        window.show();
        // Cleared after show, so the entries from loading and showing Source are left out of every
        // test's expectations.
        journal->clear();
    }
    ~Stage() { Storyboard::named(kBoard).clear(); }

    // Declared before window, so the journal is built before the constructor body uses it and is
    // destroyed after the window and its screens.
    Journal journal = platformtest::newJournal();
    Window window;
    // Guarded pointers, so the tests see null once the window or a navigation step deletes these
    // controllers.
    QPointer<NavigationController> nav;
    QPointer<ProbeScreen> source;
};

bool logged(const LogRecorder &log, const QString &line)
{
    // Only an exact match of a whole recorded line counts.
    return std::any_of(log.entries().begin(), log.entries().end(),
                       [&](const LogLine &l) { return l.text == line; });
}

} // namespace

TEST(ViewController, PresentAndDismissCallLifecycleInNaturalOrder)
{
    Stage stage;
    QPointer<ViewController> shown = new ProbeScreen(QStringLiteral("Modal"), stage.journal);
    bool presentedDone = false;
    stage.source->presentViewController(shown, [&] { presentedDone = true; });

    EXPECT_TRUE(presentedDone);
    // The presenter's willDisappear comes first and the new screen's didAppear comes last. The new
    // screen loads before its willAppear.
    EXPECT_EQ(*stage.journal,
              QStringList({"Source.willDisappear", "Modal.didLoad", "Modal.willAppear",
                           "Source.didDisappear", "Modal.didAppear"}));
    EXPECT_EQ(stage.source->presentedViewController(), shown);
    // The presenting controller reported is the navigation controller, not Source, which made the
    // call.
    EXPECT_EQ(shown->presentingViewController(), stage.nav);
    EXPECT_EQ(shown->geometry(), stage.window.rect()); // covers the whole window

    stage.journal->clear();
    bool dismissedDone = false;
    shown->dismissViewController([&] { dismissedDone = true; });

    EXPECT_TRUE(dismissedDone);
    EXPECT_EQ(*stage.journal, QStringList({"Modal.willDisappear", "Source.willAppear",
                                           "Modal.didDisappear", "Source.didAppear"}));
    EXPECT_EQ(stage.source->presentedViewController(), nullptr);
    // The dismissed screen is not deleted at once, so the test waits for its pointer to clear.
    EXPECT_TRUE(testsupport::waitUntil([&] { return shown.isNull(); }));
}

TEST(ViewController, PerformSegueHandsTheDestinationToPrepareBeforeShowingIt)
{
    struct Case
    {
        QString segue;
        bool pushed;
    };
    const Case cases[] = {{QStringLiteral("push"), true}, {QStringLiteral("modal"), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.segue.toStdString());
        Stage stage;
        // 7 is passed on to prepare, which writes it into Source's journal entry.
        stage.source->performSegue(c.segue, 7);

        ASSERT_TRUE(stage.source->preparedDestination);
        ViewController *destination = stage.source->preparedDestination;
        EXPECT_EQ(destination->storyboardIdentifier(), QStringLiteral("Target"));
        const QString prepared = QStringLiteral("Source.prepare %1 -> Target (7)").arg(c.segue);
        ASSERT_TRUE(stage.journal->contains(prepared));
        ASSERT_TRUE(stage.journal->contains(QStringLiteral("Target.didAppear")));
        // prepare must come before Target's willAppear, so the destination is set up before it
        // shows.
        EXPECT_LT(stage.journal->indexOf(prepared),
                  stage.journal->indexOf(QStringLiteral("Target.willAppear")));
        if (c.pushed) {
            EXPECT_EQ(stage.nav->topViewController(), destination);
            EXPECT_EQ(destination->navigationController(), stage.nav);
        } else {
            EXPECT_EQ(stage.source->presentedViewController(), destination);
            // A modal segue leaves the stack at one screen, because Target is presented from
            // Source and not pushed.
            EXPECT_EQ(stage.nav->viewControllers().size(), 1);
        }
    }
}

TEST(ViewController, UnknownSegueOnlyLogs)
{
    Stage stage;
    // byHand does not come from the storyboard, so even the push identifier that Source has is
    // unknown to it.
    ProbeScreen byHand(QStringLiteral("ByHand"), stage.journal);
    LogRecorder log;

    stage.source->performSegue(QStringLiteral("nowhere"));
    byHand.performSegue(QStringLiteral("push"));

    // Each unknown segue writes one log line that names its receiver by describe(). Nothing else
    // happens: no journal entry, no push and no presentation.
    EXPECT_TRUE(logged(log, QStringLiteral("Receiver (%1) has no segue with identifier 'nowhere'")
                                .arg(stage.source->describe())));
    EXPECT_TRUE(logged(log, QStringLiteral("Receiver (%1) has no segue with identifier 'push'")
                                .arg(byHand.describe())));
    EXPECT_TRUE(stage.journal->isEmpty());
    EXPECT_EQ(stage.nav->viewControllers().size(), 1);
    EXPECT_EQ(stage.source->presentedViewController(), nullptr);
}

TEST(ViewController, RepeatedModalSegueIsRefusedAndKeepsOneScreen)
{
    Stage stage;
    stage.source->performSegue(QStringLiteral("modal"));
    QPointer<ViewController> first = stage.source->presentedViewController();
    ASSERT_TRUE(first);
    // Made after the first segue, so the refusal checked below comes from the second one.
    LogRecorder log;

    stage.source->performSegue(QStringLiteral("modal"));
    // The second segue still makes and prepares a new Target, which is then refused when it is
    // presented.
    QPointer<ViewController> second = stage.source->preparedDestination;
    ASSERT_TRUE(second);
    ASSERT_NE(second, first);
    const QString refusal =
        QStringLiteral("Attempt to present %1 on %2 which is already presenting %3")
            .arg(second->describe(), stage.source->describe(), first->describe());

    EXPECT_TRUE(logged(log, refusal));
    EXPECT_EQ(stage.source->presentedViewController(), first);
    // Only the first Target ever reached willAppear.
    EXPECT_EQ(stage.journal->count(QStringLiteral("Target.willAppear")), 1);
    // The refused destination is deleted, while the first one stays up.
    EXPECT_TRUE(testsupport::waitUntil([&] { return second.isNull(); }));
    EXPECT_TRUE(first);
}

TEST(ViewController, DestroyedScreenIsNeverCalledAgain)
{
    Stage stage;
    // A pushed screen deleted by someone else, then more navigation.
    auto *pushed = new ProbeScreen(QStringLiteral("Pushed"), stage.journal);
    stage.nav->pushViewController(pushed);
    // A pushed screen is deleted directly; the push, pop and popToRoot that follow must not call
    // into it.
    delete pushed;
    testsupport::pump();
    stage.journal->clear();
    stage.nav->pushViewController(new ProbeScreen(QStringLiteral("Next"), stage.journal));
    stage.nav->popViewController();
    stage.nav->popToRootViewController();

    // A presented screen deleted by someone else, then a dismissal.
    auto *modal = new ProbeScreen(QStringLiteral("Modal"), stage.journal);
    stage.source->presentViewController(modal);
    delete modal;
    // Dismissal runs while the presented screen is already deleted.
    stage.source->dismissViewController();

    // The presenting screen deleted: what it presents goes with it, without calls.
    auto *lower = new ProbeScreen(QStringLiteral("Lower"), stage.journal);
    auto *upper = new ProbeScreen(QStringLiteral("Upper"), stage.journal);
    stage.source->presentViewController(lower);
    lower->presentViewController(upper);
    QPointer<ProbeScreen> upperGuard(upper);
    stage.journal->clear();
    // Deleting lower must take upper with it, with no lifecycle calls to either.
    delete lower;

    EXPECT_TRUE(testsupport::waitUntil([&] { return upperGuard.isNull(); }));
    // The journal was last cleared just before lower was deleted, so every entry checked here was
    // written from that point on.
    for (const QString &entry : std::as_const(*stage.journal)) {
        EXPECT_FALSE(entry.startsWith(QStringLiteral("Pushed.")));
        EXPECT_FALSE(entry.startsWith(QStringLiteral("Modal.")));
        EXPECT_FALSE(entry.startsWith(QStringLiteral("Lower.")));
        EXPECT_FALSE(entry.startsWith(QStringLiteral("Upper.")));
    }
}
