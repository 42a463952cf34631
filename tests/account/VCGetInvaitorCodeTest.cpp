/*
 * Exercises the inviter-code screen against the demo shop through the wallet fixture. openScreen
 * pushes the screen registered as "VCChangePass" with this screen on top of it, and the tests that
 * leave the screen expect the stack back to a single controller. codeOf asks the shop directly,
 * over httplib and with the app's own request parameters, for the invite code of a customer id.
 * submit types a code, taps submit and collects the toasts once the spinner is idle.
 */
#include "WalletFixture.h"

#include <account/VCGetInvaitorCode.h>
#include <core/LinkaMakerInvaite.h>

#include <platform/FloatingTextField.h>

#include <QLabel>
#include <QPushButton>

using testsupport::waitUntil;
using wallettest::WalletTest;

namespace {

class VCGetInvaitorCodeTest : public WalletTest
{
protected:
    // The screen over the registration screen, as a registration leaves it.
    VCGetInvaitorCode *openScreen()
    {
        open<platform::ViewController>("VCChangePass");
        return open<VCGetInvaitorCode>("VCGetInvaitorCode");
    }
    QString codeOf(qint64 id)
    {
        httplib::Client client("127.0.0.1", shop().server().port());
        auto reply = client.Post("/dravik/make_icode",
                                 LinkaMakerInvaite().getMakeCodeParm(id).toStdString(),
                                 "application/x-www-form-urlencoded");
        // A failed request gives an empty body, which parses to an empty object and so yields an
        // empty code.
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply ? reply->body : ""))
            .object()
            .value("my_invitecode")
            .toString();
    }
    QStringList submit(VCGetInvaitorCode *screen, const QString &code)
    {
        platform::ToastRecorder toasts;
        retype(screen->txtCode(), code, false);
        tap(screen->btnSubmit());
        // The spinner is taken after the tap and guarded by QPointer, so waiting still works if it
        // is destroyed when the screen closes.
        QPointer<platform::Spinner> spinner(screen->loading());
        // The short pumps let the request start before the wait and let the last toast arrive
        // after it.
        testsupport::pump(10);
        EXPECT_TRUE(waitIdle(spinner));
        testsupport::pump(10);
        return toastTexts(toasts);
    }
};

} // namespace

TEST_F(VCGetInvaitorCodeTest, TheScreenExplainsWhatToTypeFromTheSettings)
{
    registerAndLogIn();
    VCGetInvaitorCode *screen = openScreen();
    EXPECT_EQ(screen->title(), QStringLiteral("معرف شما"));
    EXPECT_TRUE(screen->lblInfo()->text().startsWith("اگر دوستی شما را"));
    EXPECT_EQ(screen->txtCode()->placeholderText(), "کد معرف");
}

TEST_F(VCGetInvaitorCodeTest, AnInviterIsAcceptedOnceAndThenRefusedWithTheShopsReason)
{
    const qint64 inviter = registerAndLogIn("sara@example.com");
    const QString code = codeOf(inviter);
    registerAndLogIn();

    VCGetInvaitorCode *screen = openScreen();
    // An empty code is refused on the screen itself, and no request reaches the shop.
    EXPECT_EQ(submit(screen, ""), QStringList{QStringLiteral("کد معرف را وارد کنید")});
    EXPECT_TRUE(shop().server().requestsTo("/dravik/apply_icode").empty());

    EXPECT_EQ(submit(screen, "SNNOPE99"), QStringList{"کد معرف «SNNOPE99» پیدا نشد"});
    EXPECT_EQ(top(), screen) << "stays, the code as typed";
    EXPECT_EQ(screen->txtCode()->text(), "SNNOPE99");

    EXPECT_EQ(submit(screen, code), QStringList{QStringLiteral("معرف شما ثبت شد")});
    EXPECT_TRUE(waitUntil([&] { return nav->viewControllers().size() == 1; }))
        << "back to the first screen";

    VCGetInvaitorCode *again = openScreen();
    EXPECT_EQ(submit(again, code), QStringList{"معرف شما پیش از این ثبت شده است"});
}

TEST_F(VCGetInvaitorCodeTest, LaterGoesBackWithoutSendingAnything)
{
    registerAndLogIn();
    VCGetInvaitorCode *screen = openScreen();
    retype(screen->txtCode(), "SNABCDEF", false);
    tap(screen->btnCancel());
    EXPECT_TRUE(waitUntil([&] { return nav->viewControllers().size() == 1; }));
    EXPECT_TRUE(shop().server().requestsTo("/dravik/apply_icode").empty());
}
