#include "CVSendComment.h"

#include <core/AppSetting.h>
#include <core/GetData.h>
#include <core/Helper.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ParseData.h>
#include <core/ScreenToast.h>
#include <core/UserSetting.h>

#include <platform/DropDownPanel.h>
#include <platform/FloatingTextField.h>
#include <platform/IconFont.h>
#include <platform/Log.h>
#include <platform/Window.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Log;

// The reply to one sending: announced even when the form has gone since (the customer may
// tap send twice and see the panel close on the first reply).
class SendCommentReply final : public GetDataDelegate
{
public:
    explicit SendCommentReply(CVSendComment *form)
        : m_form(form)
    {
    }

    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override
    {
        Q_UNUSED(data)
        const QString reply = str_data.value_or(QString());
        Log::write(reply);
        QString reason;
        const bool accepted = CVSendComment::isAccepted(reply, &reason);
        ScreenToast::show(accepted ? CVSendComment::SentText
                          : reason.isEmpty()
                              ? CVSendComment::NotSentText
                              : QStringLiteral("%1: %2").arg(CVSendComment::NotSentText, reason));
        if (m_form)
            m_form->replied(accepted, reason);
    }
    // The request object has shown its notice; the form stays with its texts.

private:
    QPointer<CVSendComment> m_form;
};

CVSendComment::CVSendComment(QWidget *parent)
    : QWidget(parent)
    , m_txtName(new platform::FloatingTextField(NameText))
    , m_txtEmail(new platform::FloatingTextField(EmailText))
    , m_txtComment(new QPlainTextEdit)
    , m_btnSend(new QPushButton(SendText))
    , m_btnClose(new QPushButton)
{
    setObjectName(QStringLiteral("CVSendComment"));
    setLayoutDirection(Qt::RightToLeft);
    resize(platform::Screen::width(), FormHeight);

    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("containerView"));
    form->setFixedHeight(FormHeight);
    form->setAutoFillBackground(true);
    form->setPalette(QPalette(Qt::white));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(16, 6, 16, 12);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(FormTitle, form);
    head->addWidget(title, 1);
    head->addWidget(m_btnClose, 0);
    column->addLayout(head);
    column->addWidget(m_txtName);
    column->addWidget(m_txtEmail);
    column->addWidget(m_txtComment, 1);
    column->addWidget(m_btnSend);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(form);
    outer->addStretch(1);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0, 0, 0, 60)));

    m_txtName->setObjectName(QStringLiteral("txt_name"));
    m_txtEmail->setObjectName(QStringLiteral("txt_email"));
    m_txtComment->setObjectName(QStringLiteral("txt_comment"));
    m_btnSend->setObjectName(QStringLiteral("btn_send"));
    m_btnClose->setObjectName(QStringLiteral("btn_close"));
    m_txtEmail->setInputKind(platform::FloatingTextField::InputKind::Email);
    m_txtName->setReturnAction(platform::FloatingTextField::ReturnAction::Next);
    m_txtEmail->setReturnAction(platform::FloatingTextField::ReturnAction::Next);
    m_txtName->setNextField(m_txtEmail);
    m_txtEmail->setNextField(m_txtComment);
    m_txtComment->setPlaceholderText(CommentText);
    m_txtComment->setTabChangesFocus(true);
    m_btnClose->setFlat(true);
    m_btnClose->setFixedSize(36, 36);
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    m_btnClose->setFont(platform::IconFont::font(18));
    m_btnClose->setText(platform::IconFont::glyph(QStringLiteral("fa-times")));

    const AppSetting apps;
    apps.setAllFonts(form, 13);
    m_btnClose->setFont(platform::IconFont::font(18));
    title->setFont(apps.getFont(15));
    m_btnSend->setFont(apps.getFont(17));
    m_btnSend->setMinimumHeight(44);
    m_btnSend->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                       " border-radius: 3px; }")
            .arg(Helper::cssColor(apps.getColor(QStringLiteral("COLOR_ADDCARD_BG"))),
                 Helper::cssColor(apps.getColor(QStringLiteral("COLOR_ADDCARD_TEXT")))));
    m_txtComment->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px solid #cfcfcf; border-radius: 3px; }"));

    // A customer who is logged in writes under the name and e-mail the shop knows.
    const UserSetting user;
    if (user.hasLogin()) {
        m_txtName->setText(user.getFullName());
        m_txtEmail->setText(user.getEmail());
    }

    connect(m_btnSend, &QPushButton::clicked, this, [this] { click_send(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { click_close(); });
}

bool CVSendComment::isAccepted(const QString &reply, QString *reason)
{
    const QJsonValue answer = ParseData().toDic(reply);
    const QJsonValue error = json::member(answer, QStringLiteral("error"));
    if (answer.isObject() && error.isUndefined())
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
    const std::shared_ptr<GetData> request = GetData::create();
    request->setGdata_delegate(std::make_shared<SendCommentReply>(this));
    request->get(address);
}

void CVSendComment::replied(bool accepted, const QString &reason)
{
    Q_UNUSED(reason)
    if (accepted && m_panel)
        m_panel->hide();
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

void CVSendComment::mousePressEvent(QMouseEvent *event)
{
    // A tap beside the fields takes the keyboard away.
    click_hide();
    QWidget::mousePressEvent(event);
}
