// The return key in the account forms, pressed as a keyboard does through the window: in a
// field it goes to the next field the customer types into, in the last one it submits the form.
#include "AccountFixture.h"

#include <account/VCGetInvaitorCode.h>
#include <account/VCProfRegister.h>
#include <account/VCWalletCharge.h>
#include <core/SettingProfRegister.h>
#include <platform/DownPicker.h>

#include <QLineEdit>
#include <QTest>

#include <algorithm>

using accounttest::AccountTest;
using testsupport::waitUntil;

namespace {

class AccountFormsReturnKey : public AccountTest
{
protected:
    platform::ViewController *push(const char *identifier)
    {
        platform::ViewController *screen =
            platform::Storyboard::named("Main").instantiate(QString::fromLatin1(identifier));
        navigation()->pushViewController(screen);
        EXPECT_TRUE(waitUntil([&] { return openedScreen() == screen && screen->isAppeared(); }));
        return screen;
    }

    // The fields the customer types into (and, with choices, those that open a picker), top
    // to bottom.
    static QList<QLineEdit *> typedFields(QWidget *screen, bool choices)
    {
        QList<QLineEdit *> fields;
        for (QLineEdit *field : screen->findChildren<QLineEdit *>()) {
            if (field->isVisible() && field->isEnabled() &&
                (!field->isReadOnly() || (choices && DownPicker::isChoiceField(field))))
                fields.append(field);
        }
        std::sort(fields.begin(), fields.end(), [screen](QLineEdit *a, QLineEdit *b) {
            return a->mapTo(screen, QPoint()).y() < b->mapTo(screen, QPoint()).y();
        });
        return fields;
    }

    // What the screen says of a refused submit: its toasts and its fields' error lines.
    static QStringList refusals(QWidget *screen, const platform::ToastRecorder &toasts)
    {
        QStringList texts = toastTexts(toasts);
        for (auto *field : screen->findChildren<platform::FloatingTextField *>()) {
            if (field->hasError())
                texts.append(field->errorText());
        }
        return texts;
    }

    static void pressReturn(QWidget *inWindow)
    {
        QTest::keyClick(inWindow->window()->windowHandle(), Qt::Key_Return);
    }
};

} // namespace

TEST_F(AccountFormsReturnKey, EnterGoesThroughTheFieldsAndTheLastOneSubmits)
{
    const struct
    {
        const char *form;
        std::function<platform::ViewController *()> open;
        int fields;
        const char *refusal;  // what only the submit of the empty form says
        bool choices = false; // the way goes through the pickers (opened, chosen, left)
    } cases[] = {
        {"login", [this] { return openLoginFromMainPage(); }, 2, "نام کاربری را وارد کنید"},
        {"registration",
         [this] {
             page()->goRegister();
             return shown<VCRegister>();
         },
         10, "رمز عبور یکسان نیست", true},
        {"password change", [this] { return push("VCChangePass"); }, 4, "رمز عبور یکسان نیست"},
        {"inviter code", [this] { return push("VCGetInvaitorCode"); }, 1, "کد معرف را وارد کنید"},
        {"wallet top-up", [this] { return push("VCWalletCharge"); }, 1, "لطفا وارد شوید"},
        {"the shop's registration form",
         [this] {
             addBuildSettings({{"MODULES", QJsonObject{{"velmora_prof_register", true}}}});
             SettingProfRegister::updateFrom();
             EXPECT_TRUE(waitUntil([] { return SettingProfRegister().smsEnabled(); }));
             page()->goRegister();
             return shown<VCProfRegister>();
         },
         10, "نام کاربری را وارد کنید", true},
    };
    for (const auto &c : cases) {
        platform::ViewController *screen = c.open();
        ASSERT_NE(screen, nullptr) << c.form;
        const QList<QLineEdit *> fields = typedFields(screen, c.choices);
        ASSERT_EQ(fields.size(), c.fields) << c.form;
        const QString refusal = QString::fromUtf8(c.refusal);
        platform::ToastRecorder toasts;
        tap(fields.first());
        ASSERT_TRUE(fields.first()->hasFocus()) << c.form;
        for (qsizetype i = 1; i < fields.size(); ++i) {
            pressReturn(fields.at(i - 1));
            EXPECT_TRUE(fields.at(i)->hasFocus()) << c.form << ": field " << i;
            EXPECT_FALSE(refusals(screen, toasts).contains(refusal)) << c.form << ": field " << i;
        }
        pressReturn(fields.last());
        EXPECT_TRUE(refusals(screen, toasts).contains(refusal))
            << c.form << ": " << refusals(screen, toasts).join(" | ").toStdString();
        navigation()->popToRootViewController();
        ASSERT_TRUE(waitUntil([this] { return openedScreen() == nullptr; })) << c.form;
    }
}
