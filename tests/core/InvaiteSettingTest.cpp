// The invite flows against the demo shop: the account dialog's score and own-code buttons, an
// invitation shared with the own code in it, and what follows a registration.
#include "account/WalletFixture.h"

#include <account/VCGetInvaitorCode.h>
#include <core/InvaiteSetting.h>
#include <core/LinkaMakerInvaite.h>

#include <platform/AlertView.h>

#include <QPushButton>

using testsupport::waitUntil;
using wallettest::WalletTest;

namespace {

// Holds the placeholder twice, so the tests see every occurrence replaced. Without a code each one
// becomes a single space, which gives three spaces before the dash and two after it.
const QString kInvitation =
    QStringLiteral("با کد من ثبت نام کن: [my_invitecode] — [my_invitecode]");

class InvaiteSettingTest : public WalletTest
{
protected:
    // The inviter block of the demo settings with these switches.
    void setInviter(const QJsonObject &changes)
    {
        // Starts from the demo settings on every call, so only the switches passed in differ and
        // earlier calls do not accumulate.
        QJsonObject document = mainpagetest::demoDocument();
        QJsonObject block = document.value("inviter").toObject();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            block.insert(it.key(), it.value());
        document.insert("inviter", block);
        AppSetting().UpdateSetting(QString::fromUtf8(QJsonDocument(document).toJson()));
    }
    QString ownCode(qint64 id)
    {
        // Asks the demo server directly, with the same form parameters the app builds, for the
        // code the app should show. A failed call gives an empty body and so an empty code.
        httplib::Client client("127.0.0.1", shop().server().port());
        auto reply =
            client.Post("/dravik/get_icode", LinkaMakerInvaite().getMyCodeParm(id).toStdString(),
                        "application/x-www-form-urlencoded");
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply ? reply->body : ""))
            .object()
            .value("my_invitecode")
            .toString();
    }
    // The customer closes the share sheet that is up, with its close button.
    static void closeSheet()
    {
        if (platform::AlertView *sheet = platform::AlertView::current())
            sheet->tapButton(sheet->cancelButton());
        // Gives the close a few turns of the event loop to take effect.
        testsupport::pump(10);
    }
    static QStringList buttonTexts(platform::AlertView *alert)
    {
        QStringList texts;
        for (QPushButton *button : alert->findChildren<QPushButton *>())
            texts.append(button->text());
        return texts;
    }
};

} // namespace

TEST_F(InvaiteSettingTest, TheAccountDialogShowsTheScoreAndOwnCodeOnceTheyArrive)
{
    const qint64 id = registerAndLogIn();
    const QString code = ownCode(id);
    auto *alert = new platform::AlertView(window.get());
    QPointer<platform::AlertView> watched(alert);
    alert->addButton("بازگشت", [] {});
    InvaiteSetting::create()->updateMyInfo(alert);
    alert->show();
    // Right after updateMyInfo, both invite buttons exist with placeholder texts, before the
    // server has answered.
    EXPECT_EQ(buttonTexts(alert), (QStringList{"بازگشت", "امتیاز من ---", "کد معرف من ---"}));
    EXPECT_TRUE(waitUntil([&] { return buttonTexts(alert).contains("کد معرف من " + code); }));
    // A newly registered customer has a score of 0.
    EXPECT_TRUE(buttonTexts(alert).contains("امتیاز من 0"));
    alert->tapButton(0);
    testsupport::pump(10);
    // Tapping the back button closes the dialog and deletes it, which clears the QPointer.
    EXPECT_FALSE(watched);
}

TEST_F(InvaiteSettingTest, WithBothSwitchesOffTheDialogHasNoInviteButtonsButTheCodeIsStillAskedFor)
{
    registerAndLogIn();
    // One switch is given as "0" and the other as "no". Both must read as off, matching the JSON
    // reader table.
    setInviter({{"display_score_in_menu", "0"}, {"display_marketer_code", "no"}});
    auto *alert = new platform::AlertView(window.get());
    alert->addButton("بازگشت", [] {});
    InvaiteSetting::create()->updateMyInfo(alert);
    alert->show();
    EXPECT_EQ(buttonTexts(alert), QStringList{"بازگشت"});
    // The own-code request still goes out even though no button will show its result.
    EXPECT_TRUE(
        waitUntil([&] { return !shop().server().requestsTo("/dravik/get_icode").empty(); }));
    alert->tapButton(0);
}

TEST_F(InvaiteSettingTest, AnInvitationCarriesTheOwnCodeOnlyWhileLoggedInWithTheModule)
{
    platform::ShareRecorder shared;
    InvaiteSetting::create()->invaiteSomeBody(kInvitation, nav);
    // Logged out, the invitation is shared at once, with no wait and no request for a code.
    ASSERT_EQ(shared.entries().size(), 1u);
    EXPECT_EQ(shared.entries().back().texts, QStringList{"با کد من ثبت نام کن:   —  "});
    EXPECT_TRUE(shop().server().requestsTo("/dravik/get_icode").empty()) << "no request";
    closeSheet();

    const qint64 id = registerAndLogIn();
    InvaiteSetting::create()->invaiteSomeBody(kInvitation, nav);
    // Logged in, sharing waits for the own code, so the test waits for the second entry.
    ASSERT_TRUE(waitUntil([&] { return shared.entries().size() == 2; }));
    const QString code = ownCode(id);
    EXPECT_EQ(shared.entries().back().texts,
              QStringList{"با کد من ثبت نام کن: " + code + " — " + code});
    closeSheet();

    setModules({{ModulesManager::WalletModule, true}});
    InvaiteSetting::create()->invaiteSomeBody(kInvitation, nav);
    // After this module change, sharing is again immediate and the placeholders are blanked.
    ASSERT_EQ(shared.entries().size(), 3u);
    EXPECT_EQ(shared.entries().back().texts, QStringList{"با کد من ثبت نام کن:   —  "});
    closeSheet();
}

TEST_F(InvaiteSettingTest, AnOwnCodeThatHoldsThePlaceholderIsPutInOnceAndAMissingOneIsSaid)
{
    registerAndLogIn();
    platform::ShareRecorder shared;
    platform::ToastRecorder toasts;
    shop().server().setFault("/dravik/get_icode",
                             answering(R"({"my_score":3,"my_invitecode":"A[my_invitecode]"})"));
    InvaiteSetting::create()->invaiteSomeBody("کد: [my_invitecode]", nav);
    ASSERT_TRUE(waitUntil([&] { return !shared.entries().empty(); }));
    // The placeholder inside the code itself is left as it is: replacement runs once over the
    // invitation, not again over its own result.
    EXPECT_EQ(shared.entries().back().texts, QStringList{"کد: A[my_invitecode]"});

    shop().server().setFault("/dravik/get_icode", answering(R"({"my_score":3})"));
    InvaiteSetting::create()->invaiteSomeBody("کد: [my_invitecode]", nav);
    ASSERT_TRUE(waitUntil([&] {
        return toastTexts(toasts).contains(
            QStringLiteral("کد معرف شما دریافت نشد؛ لطفا دوباره تلاش کنید"));
    }));
    // A reply without my_invitecode shares nothing and shows the toast instead.
    EXPECT_EQ(shared.entries().size(), 1u);
}

TEST_F(InvaiteSettingTest, AfterARegistrationTheInviterScreenIsOfferedOnlyWhenTheBlockSaysSo)
{
    registerAndLogIn();
    auto *registered = open<platform::ViewController>("VCChangePass");
    // With the demo block's default switches, a registration leads to the inviter-code screen.
    InvaiteSetting::getInvaitorCode(registered);
    EXPECT_TRUE(waitUntil([&] { return qobject_cast<VCGetInvaitorCode *>(top()); }));

    setInviter({{"enable_after_register", "0"}});
    // The stack is reset to one blank screen. The wait below ends only once it is back to that
    // single screen, with no inviter screen left on top.
    nav->setViewControllers({new platform::ViewController});
    registered = open<platform::ViewController>("VCChangePass");
    InvaiteSetting::getInvaitorCode(registered);
    EXPECT_TRUE(waitUntil([&] { return nav->viewControllers().size() == 1; }));
}
