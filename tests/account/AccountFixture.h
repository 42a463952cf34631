#pragma once

// The app against the demo shop up to its main page, and what the account screens' tests do
// there: open the login screen as the main page or the basket opens it, type and tap as a
// customer, and make customers at the shop.

#include "account/SignInBrowser.h"
#include "home/MainPageFixture.h"
#include "support/RealInput.h"

#include <account/VCChangePass.h>
#include <account/VCLogin.h>
#include <account/VCRegister.h>
#include <core/LInkMaker.h>
#include <core/UserSetting.h>
#include <home/VCRightMenu.h>

#include <platform/BuildSettings.h>
#include <platform/FloatingTextField.h>
#include <platform/NavigationBar.h>
#include <platform/NotificationCenter.h>
#include <platform/Spinner.h>
#include <platform/Toast.h>

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <httplib.h>

namespace accounttest {

using testsupport::waitUntil;

// Counts the announcements of a login change (what the side menus follow) while it lives.
class LoginNotices final
{
public:
    LoginNotices()
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            &m_observer, UserSetting::LoginChangedNotification,
            [this](const platform::Notification &) { ++m_count; });
    }
    // The count once the announcement of a stored login has had its turn to come.
    [[nodiscard]] int settled() const
    {
        waitUntil([this] { return m_count > 0; });
        testsupport::pump(20);
        return m_count;
    }

private:
    QObject m_observer;
    int m_count = 0;
};

// The ways back a customer takes: the Escape key, or the back button of the bar.
enum class Back { EscapeKey, BarButton };

class AccountTest : public mainpagetest::MainPageTest
{
protected:
    void SetUp() override
    {
        MainPageTest::SetUp();
        start(mainpagetest::demoDocument());
        ASSERT_NE(page(), nullptr);
    }

    // Adds build settings (the module list, the sign-in service) to the demo build's.
    static void addBuildSettings(const QJsonObject &extra)
    {
        QJsonObject settings = platform::BuildSettings::current().all();
        for (auto it = extra.begin(); it != extra.end(); ++it)
            settings.insert(it.key(), it.value());
        platform::BuildSettings::setCurrent(settings);
    }
    // The Google login module on, signing in at the demo shop's sign-in service.
    static void useGoogleLogin()
    {
        QJsonObject extra = signin::demoShopSettings();
        extra.insert("MODULES", QJsonObject{{"google_login", true}});
        addBuildSettings(extra);
    }

    template <typename Screen> Screen *topScreen() const
    {
        return qobject_cast<Screen *>(openedScreen());
    }

    // The login screen as the main page opens it (the page hands itself over).
    VCLogin *openLoginFromMainPage()
    {
        page()->goLogin();
        return shown<VCLogin>();
    }
    // The login screen as the basket opens it (nothing handed over).
    VCLogin *openLoginFromBasket()
    {
        page()->goBasket();
        auto *login =
            qobject_cast<VCLogin *>(platform::Storyboard::named("Main").instantiate("VCLogin"));
        navigation()->pushViewController(login);
        return shown<VCLogin>();
    }
    template <typename Screen> Screen *shown()
    {
        EXPECT_TRUE(waitUntil([this] {
            auto *screen = topScreen<Screen>();
            return screen && screen->isAppeared();
        }));
        return topScreen<Screen>();
    }

    // A customer types into the field: a tap gives it the focus, then the keys.
    static void type(platform::FloatingTextField *field, const QString &text)
    {
        tap(field);
        if (!field->hasFocus())
            field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        for (const QChar c : text) {
            // Letters beyond ASCII come as the text of a key, as a Persian keyboard sends them.
            if (c.unicode() < 0x80)
                QTest::keyClick(field, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }
    // A finger tap in the middle of the widget (scrolled into view first).
    static void tap(QWidget *widget) { realinput::tapInView(widget); }
    // Goes back as a customer does.
    void goBack(Back how) const
    {
        if (how == Back::EscapeKey) {
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : page()->window(), Qt::Key_Escape);
            return;
        }
        for (auto *button : navigation()->navigationBar()->findChildren<QToolButton *>()) {
            if (button->isVisible() && button->text().startsWith(QStringLiteral("→ "))) {
                tap(button);
                return;
            }
        }
        ADD_FAILURE() << "no back button on the bar";
    }
    // Until the spinner stops (or its screen is gone).
    static bool waitIdle(const QPointer<platform::Spinner> &spinner)
    {
        return waitUntil([spinner] { return !spinner || !spinner->isAnimating(); });
    }
    static QStringList toastTexts(const platform::ToastRecorder &toasts)
    {
        QStringList texts;
        for (const platform::ToastEntry &entry : toasts.entries())
            texts.append(entry.text);
        return texts;
    }

    // The side menu's login row: the customer's name, or the invitation to log in.
    QString loginRow() const
    {
        auto *menu = qobject_cast<VCRightMenu *>(page()->rightView());
        return menu ? menu->lbl_login()->text() : QString();
    }

    // ---- At the shop ----
    [[nodiscard]] httplib::Client shopClient()
    {
        httplib::Client client(shop().baseUrl().toStdString());
        client.set_url_encode(false);
        client.set_read_timeout(10, 0);
        return client;
    }
    // The last SMS code the shop sent to the number (its test outbox), as a text.
    QString sentCode(const QString &mobile)
    {
        auto reply = shopClient().Get("/demo/sms_outbox");
        return QString::number(
            QJsonDocument::fromJson(QByteArray::fromStdString(reply ? reply->body : ""))
                .object()
                .value(mobile)
                .toInt());
    }
    // A customer registered at the shop, as the registration form sends one.
    QJsonObject registerAtShop(const QString &email, const QString &password,
                               const QString &name = QStringLiteral("علی"))
    {
        const LInkMaker links;
        auto reply = shopClient().Post(
            links.getRegisterURL().mid(shop().baseUrl().size()).toStdString(),
            links
                .getRegisterPostParms(email, password, name, "رضایی", "09121234567",
                                      "خیابان آزادی", "", "تهران", "تهران")
                .toStdString(),
            "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply);
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply ? reply->body : ""))
            .object()
            .value("customer")
            .toObject();
    }
    // The shop's answer to a password login: "error" 1 and the customer record when it
    // accepts.
    QJsonObject shopLogin(const QString &user, const QString &password)
    {
        auto reply = shopClient().Get(
            LInkMaker().getLogin(user, password).mid(shop().baseUrl().size()).toStdString());
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply ? reply->body : ""))
            .object();
    }
    // Replaces the shop's answer of an endpoint (and, with a delay, holds it back).
    void answerWith(const std::string &endpoint, std::optional<std::string> body, int delayMs = 0)
    {
        demoshop::Fault fault;
        fault.body = std::move(body);
        fault.delayMs = delayMs;
        shop().server().setFault(endpoint, fault);
    }
};

} // namespace accounttest
