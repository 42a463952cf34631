/*
 * A screen that asks for the code of the customer who invited them. Its explanation and the
 * field's placeholder come from the invite settings. Submitting posts the code with the stored
 * user name and password; while it is out, the spinner runs and m_sending blocks a second send. An
 * accepted code, or the "later" button, returns to the root of the navigation stack; a refusal
 * keeps the screen open with the shop's reason.
 */
#include "VCGetInvaitorCode.h"

#include <core/AppSetting.h>
#include <core/InvaiteSetting.h>
#include <core/Json.h>
#include <core/LinkaMakerInvaite.h>
#include <core/ShopRequest.h>
#include <core/Toasts.h>
#include <core/UserSetting.h>

#include <views/ViewStyle.h>

#include <platform/FloatingTextField.h>
#include <platform/LinearLayout.h>
#include <platform/NavigationController.h>
#include <platform/ReadingOrder.h>
#include <platform/ReturnKeys.h>
#include <platform/Spinner.h>
#include <platform/Window.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

VCGetInvaitorCode::VCGetInvaitorCode(QWidget *parent)
    : AccountScreen(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(ScreenTitle);
}

void VCGetInvaitorCode::viewDidLoad()
{
    // The holder fills the screen with no margins, and the linear form fills the holder.
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("viewHolder"));
    auto *form = new platform::LinearLayout(holder);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(form);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder);

    m_lblInfo = new QLabel(this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setTextFormat(Qt::PlainText);
    m_lblInfo->setWordWrap(true);
    m_lblInfo->setAlignment(Qt::AlignCenter);
    // Plain text with isolated number runs, so digits in the right-to-left description keep their
    // order.
    m_lblInfo->setText(platform::ReadingOrder::isolateNumbers(
        json::toText(InvaiteSetting::getSetting(QStringLiteral("inviter_description")))));
    // As tall as its wrapped text at the form's width.
    platform::Screen::whenSized(m_lblInfo, [this] {
        // Example: a 400-point screen gives a 360-point label, 20 points of margin on each side.
        // The height is whatever the wrapped text needs at that width.
        const int width = platform::Screen::width() - 2 * FormMargin;
        m_lblInfo->setFixedSize(width, m_lblInfo->heightForWidth(width));
    });
    m_txtCode =
        makeField(QStringLiteral("txtCode"),
                  json::toText(InvaiteSetting::getSetting(QStringLiteral("inviter_title"))));
    // The code is centred, unlike the right-aligned text of other fields.
    m_txtCode->setAlignment(Qt::AlignCenter);
    // Return on the only field submits, the same as the submit button.
    platform::chainReturnKeys({m_txtCode}, [this] { clickSubmit(); });

    auto *buttons = new QWidget(this);
    m_btnSubmit = new QPushButton(QStringLiteral("ثبت معرف"), buttons);
    m_btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    m_btnCancel = new QPushButton(QStringLiteral("بعدا"), buttons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Equal stretch: the two buttons split the row's width evenly, with 12 points between them.
    row->addWidget(m_btnSubmit, 1);
    row->addWidget(m_btnCancel, 1);
    for (QPushButton *button : {m_btnSubmit, m_btnCancel})
        button->setFixedHeight(44);
    connect(m_btnSubmit, &QPushButton::clicked, this, [this] { clickSubmit(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { clickCancel(); });
    platform::Screen::whenSized(buttons, [buttons] {
        // The row matches the label's width, so the buttons line up with the text above them.
        buttons->setFixedWidth(platform::Screen::width() - 2 * FormMargin);
    });

    form->addView(m_lblInfo, QMargins(0, 30, 0, 10));
    form->addView(m_txtCode);
    form->addView(buttons, QMargins(0, 20, 0, 0));
    form->addView(makeHideKeyboardButton());
    m_loading = makeSpinner();
    // Runs last, because it styles widgets created above.
    setApprance();
}

void VCGetInvaitorCode::setApprance()
{
    const AppSetting apps;
    apps.setAllFonts(this, 12);
    m_lblInfo->setFixedHeight(m_lblInfo->heightForWidth(m_lblInfo->width()));
    paintBackground();
    ViewStyle::setFlatButton(m_btnSubmit, ColorKey::GeneralActionBarBg,
                             ColorKey::GeneralActionBarText, 4);
    ViewStyle::setFlatButton(m_btnCancel, ColorKey::GeneralMainBg, ColorKey::GeneralActionBarBg,
                             4);
    apps.setNavigationStyle(this);
}

void VCGetInvaitorCode::clickSubmit()
{
    hideKB();
    // The code is trimmed first, so a code of only spaces shows EmptyCodeText and sends nothing.
    const QString code = m_txtCode->text().trimmed();
    if (code.isEmpty()) {
        Toasts::show(EmptyCodeText);
        return;
    }
    submitInvaitor(code);
}

void VCGetInvaitorCode::submitInvaitor(const QString &code)
{
    // While a code is out, any further submit is dropped. The flag clears on the reply and on
    // failure alike.
    if (m_sending)
        return;
    const UserSetting user;
    const LinkaMakerInvaite links;
    m_sending = true;
    m_loading->startAnimating();
    // The user name and password come from UserSetting, not from fields on this screen.
    ShopRequest::post(this, links.getApplayCodeURL(),
                      links.getApplayCodeParm(user.getUsername(), user.getPassword(), code))
        .expect(ReplyKind::object({QStringLiteral("status")}))
        .send([this](const ShopReply &reply) { handleResult(reply.json); },
              [this](const ShopFailure &) {
                  m_sending = false;
                  // On failure the flag and spinner are reset, so the customer can submit again.
                  m_loading->stopAnimating();
              });
}

void VCGetInvaitorCode::handleResult(const QJsonValue &reply)
{
    m_sending = false;
    m_loading->stopAnimating();
    // Only a true "status" counts as acceptance; anything else shows the shop's "msg" or
    // RefusedText.
    if (json::boolean(reply, QStringLiteral("status"))) {
        Toasts::show(AcceptedText);
        backToStart();
        return;
    }
    const QString reason = json::text(reply, QStringLiteral("msg"));
    Toasts::show(reason.isEmpty() ? RefusedText : reason);
}

void VCGetInvaitorCode::clickCancel()
{
    // "Later" ends the screen the same way an accepted code does, without sending anything.
    backToStart();
}

void VCGetInvaitorCode::backToStart()
{
    // Without a navigation controller, nothing happens and the screen stays.
    if (platform::NavigationController *nav = navigationController())
        nav->popToRootViewController();
}
