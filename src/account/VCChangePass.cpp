/*
 * A screen that changes the account password. viewDidLoad builds the widgets, styles them and lays
 * out the form, in that order. clickChange checks the four fields and sends the change request.
 * changeReplied reads the reply, updates the stored password when it belongs to the logged-in
 * account, and leaves the screen.
 */
#include "VCChangePass.h"

#include <core/AppSetting.h>
#include <core/LInkMaker.h>
#include <core/ShopRequest.h>
#include <core/UserSetting.h>

#include <platform/LinearLayout.h>
#include <platform/ReturnKeys.h>
#include <platform/Spinner.h>

#include <QPushButton>

using platform::FloatingTextField;

namespace {

// The account a password was changed for is the one logged in when its name is the stored
// user name or the stored customer's e-mail (the shop takes either).
bool isStoredUser(const QString &userName)
{
    const UserSetting user;
    if (!user.hasLogin())
        return false;
    const QString typed = userName.trimmed();
    return !typed.isEmpty() &&
           (typed.compare(user.getUsername().trimmed(), Qt::CaseInsensitive) == 0 ||
            typed.compare(user.getEmail().trimmed(), Qt::CaseInsensitive) == 0);
}

} // namespace

VCChangePass::VCChangePass(QWidget *parent)
    : AccountScreen(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(QStringLiteral("تغییر رمز عبور"));
}

void VCChangePass::viewDidLoad()
{
    // buildView must run first: the other two steps use the widgets it creates.
    buildView();
    prepareFontColors();
    setLinerForm();
}

void VCChangePass::buildView()
{
    m_btnChange = new QPushButton(QStringLiteral("تغییر رمز عبور"));
    m_btnChange->setObjectName(QStringLiteral("btnChange"));
    connect(m_btnChange, &QPushButton::clicked, this, [this] { clickChange(); });
    m_form = makeFormOverButton(QStringLiteral("viewHolder"), m_btnChange);

    using Kind = FloatingTextField::InputKind;
    m_email = makeField(QStringLiteral("txtEmail"), QStringLiteral("ایمیل"), Kind::Email);
    m_current =
        makeField(QStringLiteral("txtCPass"), QStringLiteral("رمز عبور فعلی"), Kind::Secure);
    m_new = makeField(QStringLiteral("txtPass"), QStringLiteral("رمز عبور جدید"), Kind::Secure);
    m_repeat = makeField(QStringLiteral("txtPass2"), QStringLiteral("تکرار رمز"), Kind::Secure);
    // Return moves from field to field; on the last field it submits.
    platform::chainReturnKeys({m_email, m_current, m_new, m_repeat}, [this] { clickChange(); });

    m_btnHideKB = makeHideKeyboardButton();
    m_loading = makeSpinner();
}

void VCChangePass::prepareFontColors()
{
    // The spinner starts stopped, because clickChange treats a running spinner as a request in
    // flight.
    m_loading->stopAnimating();
    const AppSetting apps;
    apps.setAllFonts(this, 12);
    apps.setAllFonts(m_btnChange, 15);
    paintBackground();
    apps.setNavigationStyle(this);
}

void VCChangePass::setLinerForm()
{
    m_form->addView(m_email, QMargins(0, 30, 0, 0));
    m_form->addView(m_current);
    m_form->addView(m_new);
    m_form->addView(m_repeat);
    m_form->addView(m_btnHideKB);
}

void VCChangePass::clickChange()
{
    // The change is on its way: a second tap sends nothing again.
    if (m_loading->isAnimating())
        return;
    hideKB();
    const QString email = m_email->text();
    const QString current = m_current->text();
    const QString password = m_new->text();
    bool refused = false;
    // Each tap sets or clears every error text, so messages from an earlier tap never linger.
    m_email->setErrorText(email.isEmpty() ? QStringLiteral("ایمیل را وارد کنید") : QString());
    m_current->setErrorText(current.isEmpty() ? QStringLiteral("رمز فعلی را وارد کنید")
                                              : QString());
    refused = email.isEmpty() || current.isEmpty();
    // The new-password check runs even when other fields are empty. Example: an empty e-mail with
    // mismatched passwords shows both errors and sends nothing.
    if (password != m_repeat->text() || password.isEmpty()) {
        m_new->setErrorText(QStringLiteral("رمز عبور یکسان نیست"));
        return;
    }
    m_new->setErrorText(QString());
    // Empty e-mail or current password stop here, after the new-password error has been cleared.
    if (refused)
        return;

    // From here until the reply or the failure, further taps are ignored.
    m_loading->startAnimating();
    // The shop answers the text "1" when it changed the password.
    ShopRequest::get(this, LInkMaker().getChangePass(email, current, password))
        .expect(ReplyKind::text())
        .send([this, email,
               password](const ShopReply &reply) { changeReplied(reply.text, email, password); },
              [this](const ShopFailure &) { m_loading->stopAnimating(); });
}

void VCChangePass::changeReplied(const QString &text, const QString &userName,
                                 const QString &newPassword)
{
    m_loading->stopAnimating();
    // Only the exact text "1" is success. On any other reply the screen stays open with its fields
    // intact.
    if (text != QLatin1String("1")) {
        toast(QStringLiteral("خطایی رخ داده ورودی ها را چک کنید"));
        return;
    }
    toast(QStringLiteral("رمز با موفقیت تغییر کرد"));
    // The e-mail field serves as the account name. The stored password changes only when it names
    // the logged-in account, so changing another account's password leaves the stored login as it
    // was.
    if (isStoredUser(userName))
        UserSetting().setPassword(newPassword);
    leave();
}
