#include "CVSendComment.h"

#include <views/ViewStyle.h>
#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ShopRequest.h>
#include <core/Toasts.h>
#include <core/UserSetting.h>

#include <platform/BackKeys.h>
#include <platform/DropDownPanel.h>
#include <platform/FloatingTextField.h>
#include <platform/IconFont.h>
#include <platform/Log.h>
#include <platform/ReturnKeys.h>
#include <platform/Window.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>
#include <QVBoxLayout>

using platform::Log;

CVSendComment::CVSendComment(QWidget *parent)
    : QWidget(parent)
    , m_txtName(new platform::FloatingTextField(NameText))
    , m_txtEmail(new platform::FloatingTextField(EmailText))
    , m_txtComment(new QPlainTextEdit)
    , m_btnSend(new QPushButton(SendText))
    , m_btnClose(new QPushButton)
    , m_form(new QWidget(this))
    , m_lblError(new QLabel)
{
    setObjectName(QStringLiteral("CVSendComment"));
    setLayoutDirection(Qt::RightToLeft);
    resize(platform::Screen::width(), FormHeight);

    QLabel *title = layOut();
    setUpFields();
    applyLook(title);
    connectInput();

    // At least the form's own height, and never less than its fields need.
    m_formHeight = std::max(FormHeight, m_form->layout()->minimumSize().height());
    m_form->setFixedHeight(m_formHeight);
}

// The form on top (title and close button, name, e-mail, review, send button, error line),
// and under it a shade over the page. Gives the title, which the look sets apart.
QLabel *CVSendComment::layOut()
{
    m_form->setObjectName(QStringLiteral("containerView"));
    m_form->setAutoFillBackground(true);
    m_form->setPalette(QPalette(Qt::white));
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(16, 6, 16, 12);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(FormTitle, m_form);
    head->addWidget(title, 1);
    head->addWidget(m_btnClose, 0);
    column->addLayout(head);
    column->addWidget(m_txtName);
    column->addWidget(m_txtEmail);
    column->addWidget(m_txtComment, 1);
    column->addWidget(m_btnSend);
    column->addWidget(m_lblError);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_form);
    outer->addStretch(1);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0, 0, 0, 60)));
    return title;
}

void CVSendComment::setUpFields()
{
    m_txtName->setObjectName(QStringLiteral("txt_name"));
    m_txtEmail->setObjectName(QStringLiteral("txt_email"));
    m_txtComment->setObjectName(QStringLiteral("txt_comment"));
    m_btnSend->setObjectName(QStringLiteral("btn_send"));
    m_btnClose->setObjectName(QStringLiteral("btn_close"));
    m_lblError->setObjectName(QStringLiteral("lblError"));
    m_lblError->setTextFormat(Qt::PlainText);
    m_lblError->setWordWrap(true);
    m_lblError->hide();
    m_txtEmail->setInputKind(platform::FloatingTextField::InputKind::Email);
    m_txtComment->setPlaceholderText(CommentText);
    m_txtComment->setTabChangesFocus(true);
    // The review reads from the right whatever its first letters are (the plain text view
    // aligns its lines as told, whatever their direction).
    QTextOption direction = m_txtComment->document()->defaultTextOption();
    direction.setTextDirection(Qt::RightToLeft);
    direction.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    m_txtComment->document()->setDefaultTextOption(direction);
    m_btnClose->setFlat(true);
    m_btnClose->setFixedSize(36, 36);
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    m_btnClose->setFont(platform::IconFont::font(18));
    m_btnClose->setText(platform::IconFont::glyph(QStringLiteral("fa-times")));
}

void CVSendComment::applyLook(QLabel *title)
{
    const AppSetting apps;
    apps.setAllFonts(m_form, 13);
    m_btnClose->setFont(platform::IconFont::font(18));
    title->setFont(apps.getFont(15));
    m_btnSend->setFont(apps.getFont(17));
    m_btnSend->setMinimumHeight(44);
    ViewStyle::setFlatButton(m_btnSend, ColorKey::AddCardBg, ColorKey::AddCardText, 3);
    m_txtComment->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px solid #cfcfcf; border-radius: 3px; }"));
    QPalette error = m_lblError->palette();
    error.setColor(QPalette::WindowText, QColor(0xd3, 0x2f, 0x2f));
    m_lblError->setPalette(error);
}

void CVSendComment::connectInput()
{
    // A customer who is logged in writes under the name and e-mail the shop knows.
    const UserSetting user;
    if (user.hasLogin()) {
        m_txtName->setText(user.getFullName());
        m_txtEmail->setText(user.getEmail());
    }

    // Enter goes from the name to the e-mail; from the e-mail it sends a written review, and
    // goes on to the review while it is still empty.
    platform::chainReturnKeys({m_txtName, m_txtEmail}, [this] {
        if (m_txtComment->toPlainText().trimmed().isEmpty())
            m_txtComment->setFocus(Qt::TabFocusReason);
        else
            click_send();
    });
    connect(m_btnSend, &QPushButton::clicked, this, [this] { click_send(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { click_close(); });
    platform::BackKeys::overlayWhileShown(this, [this] { click_close(); });
}

bool CVSendComment::isAccepted(const QJsonValue &reply, QString *reason)
{
    const QJsonValue error = json::member(reply, QStringLiteral("error"));
    if (reply.isObject() && error.isUndefined())
        return true;
    if (reason)
        *reason = error.isString() ? error.toString() : QString();
    return false;
}

void CVSendComment::click_send()
{
    const QString address =
        LInkMaker().sendComments(m_txtEmail->text(), m_txtName->text(),
                                 m_txtComment->toPlainText(), m_pid, QStringLiteral("0"));
    showError(QString());
    // The reply is announced while the reviews screen (the panel's owner) is there, even when
    // this form has gone since: the customer may tap send twice and see the panel close on the
    // first reply.
    QObject *receiver = m_panel ? static_cast<QObject *>(m_panel.data()) : this;
    QPointer<CVSendComment> form(this);
    ShopRequest::get(receiver, address)
        .expect(ReplyKind::object())
        .send(
            [form](const ShopReply &reply) {
                Log::write(reply.text);
                QString reason;
                const bool accepted = isAccepted(reply.json, &reason);
                Toasts::show(accepted ? SentText
                             : reason.isEmpty()
                                 ? NotSentText
                                 : QStringLiteral("%1: %2").arg(NotSentText, reason),
                             ToastKind::Screen);
                if (form)
                    form->replied(accepted);
            },
            [form](const ShopFailure &failure) {
                if (form)
                    form->sendFailed(failure);
            });
}

void CVSendComment::replied(bool accepted)
{
    if (accepted && m_panel)
        m_panel->hide();
}

void CVSendComment::sendFailed(const ShopFailure &failure)
{
    // What was typed stays, to be sent again.
    showError(QStringLiteral("%1: %2").arg(NotSentText, failure.message()));
}

void CVSendComment::showError(const QString &text)
{
    m_lblError->setText(text);
    m_lblError->setVisible(!text.isEmpty());
    const QMargins margins = m_form->layout()->contentsMargins();
    const int line =
        text.isEmpty()
            ? 0
            : m_form->layout()->spacing() +
                  m_lblError->heightForWidth(width() - margins.left() - margins.right());
    m_form->setFixedHeight(m_formHeight + line);
}

void CVSendComment::click_hide()
{
    platform::FloatingTextField::endEditing(this);
    m_txtComment->clearFocus();
}

void CVSendComment::click_close()
{
    click_hide();
    if (m_panel)
        m_panel->hide();
}

void CVSendComment::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // The keyboard starts where there is something to write: the name, the e-mail or, for a
    // customer the shop knows, the review.
    if (m_txtName->text().isEmpty())
        m_txtName->setFocus(Qt::OtherFocusReason);
    else if (m_txtEmail->text().isEmpty())
        m_txtEmail->setFocus(Qt::OtherFocusReason);
    else
        m_txtComment->setFocus(Qt::OtherFocusReason);
}

void CVSendComment::mousePressEvent(QMouseEvent *event)
{
    // A tap beside the fields takes the keyboard away.
    click_hide();
    QWidget::mousePressEvent(event);
}
