/*
 * Reads the invite settings from the shop settings document and runs the invite flows against the
 * shop. askMyCode and makeMyCode post through ShopRequest with this object as the request's owner,
 * so an object made by create() lives until its reply. Replies come back to handleMyInfo or
 * handleInvaiteSomeBodyReslut. These either update the buttons held in QPointers or share the text
 * kept in m_contentInvaite from the widget kept in m_myVc. getInvaitorCode needs no object and
 * works through the navigation controller and Navigator.
 */
#include "InvaiteSetting.h"

#include "AppSetting.h"
#include "Json.h"
#include "LinkaMakerInvaite.h"
#include "ModulesManager.h"
#include "Navigator.h"
#include "ShopSettings.h"
#include "ShopRequest.h"
#include "Toasts.h"
#include "UserSetting.h"

#include <platform/AlertView.h>
#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/ShareSheet.h>
#include <platform/ViewController.h>

#include <QPushButton>

std::shared_ptr<InvaiteSetting> InvaiteSetting::create()
{
    // The constructor is private, so make_shared cannot reach it; shared_from_this later needs the
    // object to be owned by a shared pointer like this one.
    return std::shared_ptr<InvaiteSetting>(new InvaiteSetting);
}

QJsonValue InvaiteSetting::getSetting(const QString &key)
{
    // Each member call yields undefined for a missing level, so a missing document or block reads
    // like a missing key.
    return json::member(json::member(ShopSettings::document(), QStringLiteral("inviter")), key);
}

bool InvaiteSetting::isOn(const QString &key)
{
    return json::toBool(getSetting(key));
}

void InvaiteSetting::askMyCode(std::function<void(const QJsonValue &info)> done)
{
    const LinkaMakerInvaite links;
    // Nobody else holds this object: the request keeps it until the reply.
    ShopRequest::post(std::shared_ptr<QObject>(shared_from_this()), links.getMyCodeURL(),
                      links.getMyCodeParm(UserSetting().getUserID()))
        .expect(ReplyKind::object())
        .asCustomer()
        .send([done = std::move(done)](const ShopReply &reply) { done(reply.json); });
}

void InvaiteSetting::updateMyInfo(platform::AlertView *alert)
{
    const AppSetting apps;
    // Captures apps and alert by reference, so it may be used only during this call.
    const auto addButton = [&](const QString &titleKey) -> QPushButton * {
        const QString title = QStringLiteral("%1 ---").arg(json::toText(getSetting(titleKey)));
        alert->addButton(title, [] {});
        // The button just added: the last one of the dialog with this title.
        QPushButton *added = nullptr;
        for (QPushButton *button : alert->findChildren<QPushButton *>()) {
            if (button->text() == title)
                added = button;
        }
        // When no button is found, nothing is styled and the member stays null, so handleMyInfo
        // skips that button.
        if (added) {
            platform::AlertView::buttonLook(apps.getColor(ColorKey::GeneralActionBarText),
                                            apps.getColor(ColorKey::GeneralActionBarBg))
                .applyTo(added);
            added->setFont(apps.getFont(15));
        }
        return added;
    };
    if (isOn(QStringLiteral("display_score_in_menu")))
        m_btnScore = addButton(QStringLiteral("score_user_title"));
    if (isOn(QStringLiteral("display_marketer_code")))
        m_btnCode = addButton(QStringLiteral("marketer_title"));

    // Asked even when neither switch is on; handleMyInfo then changes nothing.
    askMyCode([this](const QJsonValue &info) { handleMyInfo(info); });
}

void InvaiteSetting::handleMyInfo(const QJsonValue &info)
{
    // The QPointer tests skip buttons that were destroyed, for example by closing the dialog,
    // before the reply came.
    if (m_btnScore) {
        // The " ---" title is replaced by the caption, a blank and the reply's value.
        m_btnScore->setText(QStringLiteral("%1 %2").arg(
            json::toText(getSetting(QStringLiteral("score_user_title"))),
            json::text(info, QStringLiteral("my_score"))));
    }
    if (m_btnCode) {
        m_btnCode->setText(
            QStringLiteral("%1 %2").arg(json::toText(getSetting(QStringLiteral("marketer_title"))),
                                        json::text(info, QStringLiteral("my_invitecode"))));
    }
}

void InvaiteSetting::invaiteSomeBody(const QString &text, QWidget *vc)
{
    QString content = text;
    // While logged out or with the module off, the placeholder becomes one blank, so the text is
    // shared at once without asking the shop.
    if (!ModulesManager::invateEnabled() || !UserSetting().hasLogin())
        content.replace(CodePlaceholder, QStringLiteral(" "));
    if (!content.contains(CodePlaceholder)) {
        share(content, vc);
        return;
    }
    // Kept in members because the reply comes later. A second call before the reply overwrites
    // them, and both replies then share the later text.
    m_contentInvaite = content;
    m_myVc = vc;
    askMyCode([this](const QJsonValue &info) { handleInvaiteSomeBodyReslut(info); });
}

void InvaiteSetting::handleInvaiteSomeBodyReslut(const QJsonValue &info)
{
    const QString own = json::text(info, QStringLiteral("my_invitecode")).trimmed();
    // If the screen is gone by the time the reply arrives, nothing is shared and no toast is
    // shown.
    if (!m_myVc)
        return;
    if (own.isEmpty()) {
        Toasts::show(CodeMissingText);
        return;
    }
    // Replaced once: a code that itself held the placeholder is shared as it is.
    share(QString(m_contentInvaite).replace(CodePlaceholder, own), m_myVc);
}

void InvaiteSetting::share(const QString &text, QWidget *vc)
{
    // Without a widget, the sheet is presented with no parent window.
    platform::ShareSheet::present(vc ? vc->window() : nullptr, {text});
}

void InvaiteSetting::makeMyCode()
{
    const LinkaMakerInvaite links;
    // The reply ({"status", "my_invitecode"}) is not used.
    ShopRequest::post(std::shared_ptr<QObject>(shared_from_this()), links.getMakeCodeURL(),
                      links.getMakeCodeParm(UserSetting().getUserID()))
        .expect(ReplyKind::object())
        .asCustomer()
        .send([](const ShopReply &) {});
}

void InvaiteSetting::getInvaitorCode(platform::ViewController *vc,
                                     const QList<platform::ViewController *> &finished)
{
    platform::NavigationController *nav = vc ? vc->navigationController() : nullptr;
    if (!nav) {
        platform::Log::write(QStringLiteral("No navigation controller for the inviter code"));
        return;
    }
    // With the inviter screen switched off, the stack goes back to its first screen. Otherwise
    // Navigator makes the change, and nothing happens when there is no current navigator.
    if (!isOn(QStringLiteral("enable_after_register"))) {
        nav->popToRootViewController();
        return;
    }
    if (Navigator *navigator = Navigator::current())
        navigator->openInviterCode(vc, finished);
}
