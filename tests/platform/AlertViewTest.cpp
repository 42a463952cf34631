#include <platform/AlertView.h>

#include <support/TestSupport.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::AlertView;

namespace {

struct Host
{
    Host()
    {
        window.resize(375, 667);
        window.show();
    }
    ~Host() { testsupport::pump(); }

    QWidget window;
};

QList<QPushButton *> buttonsTopDown(const AlertView &alert)
{
    QList<QPushButton *> buttons = alert.findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) {
        return a->mapToGlobal(QPoint(0, 0)).y() < b->mapToGlobal(QPoint(0, 0)).y();
    });
    return buttons;
}

} // namespace

TEST(AlertView, ShowRecordsTheAlertAndReturnsAtOnceWithTheButtonsStackedInOrder)
{
    Host host;
    platform::AlertRecorder recorder;
    auto *alert = new AlertView(&host.window);
    alert->setTitle(QStringLiteral("حساب کاربری"));
    alert->setMessage(QStringLiteral("یک گزینه را انتخاب کنید"));
    for (const char *title : {"ویرایش اطلاعات", "خروج از حساب", "بازگشت"})
        alert->addButton(QString::fromUtf8(title), {});
    alert->show();

    ASSERT_EQ(recorder.entries().size(), 1u);
    EXPECT_EQ(recorder.entries()[0].title, QStringLiteral("حساب کاربری"));
    EXPECT_EQ(recorder.entries()[0].message, QStringLiteral("یک گزینه را انتخاب کنید"));
    const QStringList titles{QStringLiteral("ویرایش اطلاعات"), QStringLiteral("خروج از حساب"),
                             QStringLiteral("بازگشت")};
    EXPECT_EQ(recorder.entries()[0].buttons, titles);
    EXPECT_EQ(AlertView::current(), alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->geometry(), host.window.rect());
    QStringList shown;
    for (QPushButton *button : buttonsTopDown(*alert))
        shown.append(button->text());
    EXPECT_EQ(shown, titles);
}

TEST(AlertView, ATapRunsTheActionOfThatButtonWhileTheAlertIsUpThenClosesIt)
{
    Host host;
    QPointer<AlertView> alert = new AlertView(&host.window);
    QStringList ran;
    AlertView *currentDuringAction = nullptr;
    alert->addButton(QStringLiteral("a"), [&] { ran.append(QStringLiteral("a")); });
    alert->addButton(QStringLiteral("b"), [&] {
        ran.append(QStringLiteral("b"));
        currentDuringAction = AlertView::current();
    });
    alert->show();

    QTest::mouseClick(buttonsTopDown(*alert).at(1), Qt::LeftButton);
    EXPECT_EQ(ran, QStringList{QStringLiteral("b")});
    EXPECT_EQ(currentDuringAction, alert.data());
    EXPECT_EQ(AlertView::current(), nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return alert.isNull(); }));

    auto *second = new AlertView(&host.window);
    second->addButton(QStringLiteral("only"), {});
    second->show();
    second->tapButton(5); // no such button: nothing happens
    EXPECT_EQ(AlertView::current(), second);
    second->tapButton(0);
    EXPECT_EQ(AlertView::current(), nullptr);
}

TEST(AlertView, TheTextFieldGivesWhatWasTypedToTheAction)
{
    Host host;
    auto *alert = new AlertView(&host.window);
    alert->setTextField(QStringLiteral("کد معرف"));
    QString seen;
    alert->addButton(QStringLiteral("ثبت"), [&] { seen = alert->textFieldText(); });
    alert->show();
    auto *field = alert->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("کد معرف"));
    QTest::keyClicks(field, QStringLiteral("AB12"));
    alert->tapButton(0);
    EXPECT_EQ(seen, QStringLiteral("AB12"));
}

TEST(AlertView, ACustomAlertWithoutACloseTitleHasOnlyTheButtonsAddedBefore)
{
    Host host;
    platform::AlertRecorder recorder;
    auto *alert = new AlertView(&host.window);
    alert->addButton(QStringLiteral("بازگشت"), {});
    QPixmap avatar(40, 40);
    avatar.fill(Qt::gray);
    alert->showCustom(avatar, QColor(0x11, 0x22, 0x33), QString(), QStringLiteral("  \u200c "),
                      QString());
    ASSERT_EQ(recorder.entries().size(), 1u);
    EXPECT_EQ(recorder.entries()[0].title, QString());
    EXPECT_EQ(recorder.entries()[0].message, QStringLiteral("  \u200c "));
    EXPECT_EQ(recorder.entries()[0].buttons, QStringList{QStringLiteral("بازگشت")});
    EXPECT_EQ(AlertView::current(), alert);
    alert->tapButton(0);
}
