/*
 * Shows the account dialog over a screen once the login check passes. Without a login it shows a
 * toast and stops. Otherwise it fills an alert with navigation and logout buttons, shows it with
 * the avatar or a user glyph in the action-bar colours, and then styles the buttons.
 */
#include "AccountDialog.h"

#include <core/AppSetting.h>
#include <core/InvaiteSetting.h>
#include <core/ModulesManager.h>
#include <core/Navigator.h>
#include <core/Toasts.h>
#include <core/UserSetting.h>

#include <platform/AlertView.h>
#include <platform/IconFont.h>
#include <platform/ImageView.h>
#include <platform/ViewController.h>

#include <QPixmap>
#include <QPointer>
#include <QUrl>

void showAccountDialog(platform::ViewController *over)
{
    const UserSetting user;
    if (!user.hasLogin()) {
        Toasts::show(QStringLiteral("لطفا وارد شوید"), ToastKind::Screen);
        return;
    }
    const AppSetting apps;
    const QColor barColor = apps.getColor(ColorKey::GeneralActionBarBg);
    const QColor textColor = apps.getColor(ColorKey::GeneralActionBarText);

    auto *alert = new platform::AlertView(over->window());
    // The QPointer lets a button press after the screen has been deleted do nothing instead of
    // navigating from a dead screen.
    QPointer<platform::ViewController> screen(over);
    alert->addButton(QStringLiteral("ویرایش اطلاعات"), [screen] {
        if (screen && Navigator::current())
            Navigator::current()->openEditProfile(screen);
    });
    if (user.getLoginMode() != 2) {
        alert->addButton(QStringLiteral("تغییر رمز عبور"), [screen] {
            if (screen && Navigator::current())
                Navigator::current()->openChangePassword(screen);
        });
    }
    // The menus follow the logout by themselves.
    alert->addButton(QStringLiteral("خروج از حساب"), [] { UserSetting().logout(); });
    // The alert is handed to the invite settings before the back button is added, so back is added
    // last.
    if (ModulesManager::invateEnabled())
        InvaiteSetting::create()->updateMyInfo(alert);
    alert->addButton(
        QStringLiteral("بازگشت"), [] {}, platform::AlertView::ButtonStyle::Cancel);

    // The picture: whatever the image loader can give for the avatar at once.
    platform::ImageView avatar;
    avatar.setImage(QUrl(user.getAvatar()), QStringLiteral("user"));
    QPixmap picture = QPixmap::fromImage(avatar.image());
    if (picture.isNull()) // no picture at hand: the user glyph
        picture = platform::IconFont::picture(QStringLiteral("fa-user"), 72, textColor);
    alert->showCustom(picture, barColor, QString(), QStringLiteral("  \u200c "), QString());

    // The dialog's buttons in the action-bar colours and the app font.
    alert->setButtonStyle(textColor, barColor, apps.getFont(15));
}
