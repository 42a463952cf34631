#include <core/AppSetting.h>
#include <core/PrefSetting.h>
#include <core/UserSetting.h>

#include <start/CellDemoApps.h>
#include <start/PreviewReturnButton.h>
#include <start/VCSplash.h>
#include <start/VCTest.h>

#include <views/LoadStateView.h>

#include "support/SubSitesFixture.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <platform/BuildSettings.h>
#include <platform/CollectionView.h>
#include <platform/FloatingTextField.h>
#include <platform/Spinner.h>
#include <platform/Storyboard.h>
#include <platform/SystemOpener.h>
#include <platform/Toast.h>
#include <platform/Window.h>

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

const QString kOwnerEmail = QStringLiteral("owner@setarehno.example");
const QString kOwnerKey = QStringLiteral("246810");

class VCTestTest : public testsupport::PreviewTest
{
protected:
    void type(platform::FloatingTextField *field, const QString &text)
    {
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
    }

    void signIn(const QString &email, const QString &key)
    {
        type(preview->txt_email(), email);
        type(preview->txt_appkey(), key);
        testsupport::tapPreviewButton(preview, "btnTest");
    }

    [[nodiscard]] VCSplash *shownShop() const
    {
        return qobject_cast<VCSplash *>(preview->presentedViewController());
    }

    bool demoListShown()
    {
        return waitUntil([&] { return preview->colV()->visibleCells().size() == 3; });
    }

    void pressReturn() { QTest::keyClick(window->windowHandle(), Qt::Key_Return); }

    // The horizontal run of what a field draws above its underline (placeholder, floating
    // label, text), as [left, right] in the field.
    static std::pair<int, int> inkOf(QWidget *field)
    {
        const QImage image = field->grab().toImage();
        int left = image.width();
        int right = -1;
        for (int y = 0; y < image.height(); ++y) {
            int inked = 0;
            int rowLeft = image.width();
            int rowRight = -1;
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 160) {
                    ++inked;
                    rowLeft = std::min(rowLeft, x);
                    rowRight = std::max(rowRight, x);
                }
            }
            if (inked > image.width() * 9 / 10)
                break; // the underline
            left = std::min(left, rowLeft);
            right = std::max(right, rowRight);
        }
        return {left, right};
    }
    // Written from the right: the ink ends at the right edge and keeps to the right half.
    static bool fromTheRight(QWidget *field)
    {
        const auto [left, right] = inkOf(field);
        return right > field->width() - 24 && left > field->width() / 2;
    }
};

} // namespace

TEST_F(VCTestTest, TheOwnerSignsInAndTheirShopIsLoadedFromScratch)
{
    PrefSetting prefs;
    prefs.WriteKey("base_url", subSites->siteUrl(1));
    AppSetting().ChangeBasket(1, 151, 0);
    prefs.WriteKey("has_login", QStringLiteral("YES"));
    prefs.WriteDicKey("customer_data", QJsonObject{{"id", 3}});
    prefs.WriteKey("uname", QStringLiteral("ali"));

    // The panel answers late enough for the spinner to be seen turning.
    shop().server().setFault("/panel/api/geturl", demoshop::Fault{500, 0, false, std::nullopt});
    signIn(kOwnerEmail, kOwnerKey);
    EXPECT_TRUE(preview->loading()->isAnimating());
    shop().server().clearFaults();
    ASSERT_TRUE(waitUntil([&] { return shownShop() != nullptr; }));
    EXPECT_EQ(prefs.ReadText("base_url"), shop().baseUrl());
    EXPECT_EQ(prefs.ReadText("test_email"), kOwnerEmail);
    EXPECT_EQ(prefs.ReadText("test_key"), kOwnerKey);
    EXPECT_TRUE(AppSetting().getBasket().isEmpty());
    EXPECT_FALSE(UserSetting().hasLogin());
    EXPECT_FALSE(prefs.ReadDicKey("customer_data").has_value());
    EXPECT_EQ(prefs.ReadText("uname"), "ali"); // stays, as the login form offers it again
    EXPECT_EQ(AppSetting().getValueText("shop_name"), "فروشگاه ستاره نو");
    EXPECT_EQ(preview->str_update_setting_link(), shop().baseUrl() + "/?GET_setting");
    EXPECT_FALSE(preview->loading()->isAnimating());
    const auto signIns = shop().server().requestsTo("/panel/api/geturl");
    ASSERT_EQ(signIns.size(), 1u);
    EXPECT_EQ(signIns[0].method, "POST");
    EXPECT_EQ(signIns[0].body, "email=owner@setarehno.example&app_key=246810");
    // The start-up screen takes over, and the owner has a way back.
    auto *back = testsupport::child<PreviewReturnButton>(window.get(), "previewReturn");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
}

TEST_F(VCTestTest, TheFormIsWrittenFromTheRightAndEnterGoesOnToTheKeyAndSignsIn)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    platform::FloatingTextField *email = preview->txt_email();
    platform::FloatingTextField *key = preview->txt_appkey();
    // Placeholders in the empty fields.
    EXPECT_TRUE(fromTheRight(email));
    EXPECT_TRUE(fromTheRight(key));

    realinput::click(email, email->rect().center());
    realinput::type(email, "a@b.io");
    pressReturn();
    EXPECT_TRUE(key->hasFocus());
    realinput::type(key, "1357");
    // The floating labels and the typed texts.
    EXPECT_TRUE(email->isPlaceholderFloating());
    EXPECT_TRUE(fromTheRight(email));
    EXPECT_TRUE(fromTheRight(key));

    key->clear();
    realinput::type(key, kOwnerKey);
    email->clear();
    realinput::click(email, email->rect().center());
    realinput::type(email, kOwnerEmail);
    pressReturn();
    pressReturn();
    ASSERT_TRUE(waitUntil([&] { return shownShop() != nullptr; }));
    EXPECT_EQ(PrefSetting().ReadText("test_email"), kOwnerEmail);
    EXPECT_EQ(PrefSetting().ReadText("test_key"), kOwnerKey);
}

TEST_F(VCTestTest, ThePairReachesThePanelAsTypedWhateverItHolds)
{
    // "+", "&" and "=" would change the form's meaning unescaped.
    preview->txt_email()->setText("sara+shop@setarehno.example");
    preview->txt_appkey()->setText("1&2=3");
    testsupport::tapPreviewButton(preview, "btnTest");
    ASSERT_TRUE(waitUntil([&] { return shownShop() != nullptr; }));
    EXPECT_EQ(PrefSetting().ReadText("base_url"), subSites->siteUrl(0));
    const auto signIns = shop().server().requestsTo("/panel/api/geturl");
    ASSERT_EQ(signIns.size(), 1u);
    EXPECT_EQ(signIns[0].body, "email=sara%2Bshop@setarehno.example&app_key=1%262=3");
}

TEST_F(VCTestTest, AWrongPairShowsThePanelsMessageAndChangesNothing)
{
    PrefSetting prefs;
    prefs.WriteKey("base_url", subSites->siteUrl(1));
    AppSetting().ChangeBasket(1, 151, 0);
    platform::ToastRecorder toasts;
    signIn(kOwnerEmail, "111111");
    ASSERT_TRUE(waitUntil([&] { return !preview->loading()->isAnimating(); }));
    ASSERT_FALSE(toasts.entries().empty());
    EXPECT_EQ(toasts.entries().back().text, "ایمیل یا کلید اپ درست نیست");
    EXPECT_EQ(prefs.ReadText("base_url"), subSites->siteUrl(1));
    EXPECT_EQ(AppSetting().getBasket().size(), 1);
    EXPECT_EQ(shownShop(), nullptr);
}

TEST_F(VCTestTest, EmptyFieldsAreNeitherSentNorStored)
{
    platform::ToastRecorder toasts;
    signIn(kOwnerEmail, "");
    ASSERT_EQ(toasts.entries().size(), 1u);
    EXPECT_EQ(toasts.entries()[0].text, QStringLiteral("لطفا ایمیل و کلید اپ را وارد کنید"));
    EXPECT_EQ(PrefSetting().ReadText("test_email"), "N/A");
    testsupport::pump(50);
    EXPECT_TRUE(shop().server().requestsTo("/panel/api/geturl").empty());
}

TEST_F(VCTestTest, ADemoShopIsOpenedWithItsOwnPairLeavingTheFormAlone)
{
    ASSERT_TRUE(demoListShown());
    auto *cell = static_cast<CellDemoApps *>(preview->colV()->visibleCells().at(1));
    EXPECT_EQ(cell->lbl()->text(), "ستاره نو موبایل");
    type(preview->txt_email(), "someone@example.com");
    realinput::click(cell, cell->rect().center());
    ASSERT_TRUE(waitUntil([&] { return shownShop() != nullptr; }));
    EXPECT_EQ(PrefSetting().ReadText("base_url"), subSites->siteUrl(0));
    EXPECT_EQ(AppSetting().getValueText("shop_name"), "ستاره نو موبایل");
    EXPECT_EQ(preview->txt_email()->text(), "someone@example.com");
    EXPECT_EQ(PrefSetting().ReadText("test_email"), "N/A");
}

TEST_F(VCTestTest, TheSameShopAgainMovesOnAtOnceAndKeepsTheBasketAndLogin)
{
    PrefSetting prefs;
    prefs.WriteKey("base_url", shop().baseUrl());
    prefs.WriteKey("setting_data", testsupport::demoShopData("settings-alt.json"));
    AppSetting().ChangeBasket(1, 101, 0);
    prefs.WriteKey("has_login", QStringLiteral("YES"));
    platform::ToastRecorder toasts;
    signIn(kOwnerEmail, kOwnerKey);
    ASSERT_TRUE(waitUntil([&] { return shownShop() != nullptr; }));
    EXPECT_EQ(AppSetting().getBasket().size(), 1);
    EXPECT_TRUE(UserSetting().hasLogin());
    ASSERT_FALSE(toasts.entries().empty());
    EXPECT_EQ(toasts.entries().back().text, QStringLiteral("اپلیکیشن در حال آماده سازی است"));
    testsupport::pump(50);
    EXPECT_EQ(preview->str_update_setting_link(), ""); // no settings request of its own
}

TEST_F(VCTestTest, TheWayBackLeadsToThePreviewScreenAndTheFormIsFilledAgain)
{
    signIn(kOwnerEmail, kOwnerKey);
    ASSERT_TRUE(waitUntil([&] { return shownShop() != nullptr; }));
    QPointer<PreviewReturnButton> back =
        testsupport::child<PreviewReturnButton>(window.get(), "previewReturn");
    ASSERT_NE(back, nullptr);
    preview->txt_email()->clear();
    realinput::tap(back);
    EXPECT_EQ(preview->presentedViewController(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return back.isNull(); }));
    EXPECT_EQ(preview->txt_email()->text(), kOwnerEmail);
}

TEST_F(VCTestTest, AnAddressThatIsNoShopIsRefused)
{
    platform::ToastRecorder toasts;
    PrefSetting().WriteKey("base_url", shop().baseUrl());
    preview->prepareURL("file:///etc/passwd");
    ASSERT_EQ(toasts.entries().size(), 1u);
    EXPECT_EQ(toasts.entries()[0].text, QStringLiteral("نشانی فروشگاهی که پنل فرستاد معتبر نیست"));
    EXPECT_EQ(PrefSetting().ReadText("base_url"), shop().baseUrl());
    EXPECT_EQ(shownShop(), nullptr);
}

TEST_F(VCTestTest, AFailedDemoListSaysWhyAndAsksAgain)
{
    const struct
    {
        const char *what;
        demoshop::Fault fault;
        const char *reason;
    } cases[] = {
        {"no connection", demoshop::Fault{0, 0, true, std::nullopt},
         "ارتباط با فروشگاه برقرار نشد"},
        {"an error page", demoshop::Fault{0, 502, false, "<html>Bad Gateway</html>"},
         "فروشگاه در این لحظه پاسخ نمی‌دهد"},
        {"another shape", demoshop::Fault{0, 200, false, R"({"error":"x"})"},
         "پاسخ فروشگاه خوانا نبود"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        shop().server().setFault("/panel/api/get_ios_demo", c.fault);
        showPreview();
        auto *state = preview->findChild<LoadStateView *>(QStringLiteral("loadState"));
        ASSERT_TRUE(waitUntil([&] { return state->state() == LoadStateView::State::Failed; }));
        EXPECT_EQ(state->findChild<QLabel *>(QStringLiteral("loadStateText"))->text(), c.reason);
        auto *retry = state->findChild<QPushButton *>(QStringLiteral("btnRetry"));
        ASSERT_TRUE(retry->isVisible());
        shop().server().clearFaults();
        realinput::click(retry, retry->rect().center());
        EXPECT_TRUE(demoListShown());
        EXPECT_FALSE(state->isVisible());
    }
}

TEST_F(VCTestTest, APanelWithoutDemoShopsSaysSo)
{
    shop().server().setFault("/panel/api/get_ios_demo",
                             demoshop::Fault{0, 200, false, R"({"ios_demo":[]})"});
    showPreview();
    auto *state = preview->findChild<LoadStateView *>(QStringLiteral("loadState"));
    ASSERT_TRUE(waitUntil([&] { return state->state() == LoadStateView::State::Empty; }));
    EXPECT_EQ(state->findChild<QLabel *>(QStringLiteral("loadStateText"))->text(),
              "فروشگاه نمونه‌ای برای نمایش نیست");
}

TEST_F(VCTestTest, TheMakersPagesOpenInTheBrowser)
{
    platform::OpenedAddressRecorder opened;
    testsupport::tapPreviewButton(preview, "btnSite");
    testsupport::tapPreviewButton(preview, "btnHelp");
    ASSERT_EQ(opened.entries().size(), 2u);
    EXPECT_EQ(opened.entries()[0].url, QUrl("https://maker.example/"));
    EXPECT_EQ(opened.entries()[1].url, QUrl("https://maker.example/help/preview"));
}
