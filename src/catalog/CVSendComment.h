#pragma once

#include <platform/DropDownPanel.h>

#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
struct ShopFailure;
namespace platform {
class FloatingTextField;
} // namespace platform

// The review form shown in a drop-down panel over the reviews: name, e-mail and the review,
// filled with the customer's name and e-mail while logged in. Every tap on send sends what is
// typed, as it is; the shop checks it. A review the shop keeps is announced as waiting for
// moderation and the panel closes; one the shop refuses is announced as not sent, with the
// shop's reason, and the form stays with its texts. When the sending itself fails, the form
// keeps its texts and says why under the button. The close button and Escape put the form away
// without sending.
class CVSendComment final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FormHeight = 308;
    static inline const QString SentText = QStringLiteral("نظر شما پس از بازبینی منتشر میشود");
    static inline const QString NotSentText = QStringLiteral("نظر شما ثبت نشد");
    static inline const QString NameText = QStringLiteral("نام");
    static inline const QString EmailText = QStringLiteral("ایمیل");
    static inline const QString CommentText = QStringLiteral("متن نظر");
    static inline const QString SendText = QStringLiteral("ارسال نظر");
    static inline const QString FormTitle = QStringLiteral("نظر شما درباره این محصول");

    explicit CVSendComment(QWidget *parent = nullptr);

    // The product id as decimal text.
    void setPid(const QString &pid) { m_pid = pid; }
    [[nodiscard]] QString pid() const { return m_pid; }
    void setDropdownView_send(platform::DropDownPanel *panel) { m_panel = panel; }

    // Whether the shop's reply (a JSON object) tells that it kept the review: no "error" in it;
    // the shop's reason when it did not.
    [[nodiscard]] static bool isAccepted(const QJsonValue &reply, QString *reason = nullptr);

    // ---- Actions ----
    void click_send();
    // Takes the keyboard away; the panel stays.
    void click_hide();
    // Closes the panel without sending (also Escape).
    void click_close();

    [[nodiscard]] platform::FloatingTextField *txt_name() const { return m_txtName; }
    [[nodiscard]] platform::FloatingTextField *txt_email() const { return m_txtEmail; }
    [[nodiscard]] QPlainTextEdit *txt_comment() const { return m_txtComment; }
    [[nodiscard]] QPushButton *btn_send() const { return m_btnSend; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    [[nodiscard]] QLabel *layOut();
    void setUpFields();
    void applyLook(QLabel *title);
    void connectInput();
    void replied(bool accepted);
    void sendFailed(const ShopFailure &failure);
    // Shows the text under the button (the form grows by it), or none.
    void showError(const QString &text);

    QString m_pid;
    QPointer<platform::DropDownPanel> m_panel;
    platform::FloatingTextField *m_txtName;
    platform::FloatingTextField *m_txtEmail;
    QPlainTextEdit *m_txtComment;
    QPushButton *m_btnSend;
    QPushButton *m_btnClose;
    QWidget *m_form;
    QLabel *m_lblError;
    int m_formHeight = FormHeight;
};
