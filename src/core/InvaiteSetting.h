#pragma once

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
namespace platform {
class AlertView;
class ViewController;
} // namespace platform

// The invite-codes module: reader of the settings document's "inviter" block and the four
// invite flows (the account dialog's score and own-code buttons, sharing an invitation with the
// own code in it, making a new customer's code, offering the inviter-code screen after a
// registration). Make one with create() for each use: its request keeps it alive until the
// reply has been handled.
class InvaiteSetting final : public QObject, public std::enable_shared_from_this<InvaiteSetting>
{
    Q_OBJECT
public:
    // The placeholder of the own code in an invitation text.
    static inline const QString CodePlaceholder = QStringLiteral("[my_invitecode]");
    static inline const QString CodeMissingText =
        QStringLiteral("کد معرف شما دریافت نشد؛ لطفا دوباره تلاش کنید");

    [[nodiscard]] static std::shared_ptr<InvaiteSetting> create();

    // The block's value of the key; undefined when the document, the block or the key is
    // missing. Switches read with boolean conversion ("1", "yes", "true" are on).
    [[nodiscard]] static QJsonValue getSetting(const QString &key);
    [[nodiscard]] static bool isOn(const QString &key);

    // Adds the score and own-code buttons the block asks for to the account dialog (not yet
    // shown), titled "<caption> ---", and asks the shop for their values; the titles change
    // in place when the reply comes.
    void updateMyInfo(platform::AlertView *alert);
    // Shares the invitation text from the screen, with the logged-in customer's own code in
    // place of every "[my_invitecode]" (one blank while logged out or with the module off).
    void invaiteSomeBody(const QString &text, QWidget *vc);
    // Asks the shop to make the logged-in customer's own code (the reply is not used).
    void makeMyCode();
    // After a registration made on the screen vc: the inviter-code screen in vc's place (and in
    // place of the finished screens that led to it, such as the login screen) when the block
    // offers it (through the navigator), else back to the stack's first screen.
    static void getInvaitorCode(platform::ViewController *vc,
                                const QList<platform::ViewController *> &finished = {});

    [[nodiscard]] QPushButton *btn_score() const { return m_btnScore; }
    [[nodiscard]] QPushButton *btn_code() const { return m_btnCode; }

private:
    InvaiteSetting() = default;
    // Asks for the customer's own code and score ({"my_score", "my_invitecode"}).
    void askMyCode(std::function<void(const QJsonValue &info)> done);
    void handleMyInfo(const QJsonValue &info);
    void handleInvaiteSomeBodyReslut(const QJsonValue &info);
    static void share(const QString &text, QWidget *vc);

    QPointer<QPushButton> m_btnScore;
    QPointer<QPushButton> m_btnCode;
    QString m_contentInvaite;
    QPointer<QWidget> m_myVc;
};
