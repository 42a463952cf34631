#pragma once

#include <platform/TableView.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <memory>

class AppSetting;
class QLabel;
class QPushButton;
namespace platform {
class ImageView;
} // namespace platform

// A side menu of the main page: a login row over the items of one menu position of the shop
// settings ("1" right, "2" left). A tap on a row runs the item's action code, mostly through
// the navigator; the menu asks its holder to close with closeRequested. The rows and the login row
// follow the login: the menu builds them again whenever the login changes
// (UserSetting::LoginChangedNotification).
class VCRightMenu final : public platform::ViewController, public platform::TableViewDataSource
{
    Q_OBJECT
public:
    explicit VCRightMenu(QWidget *parent = nullptr);
    ~VCRightMenu() override;

    // Set by the main page before the menu loads.
    void setMenuNumber(const QString &position);
    [[nodiscard]] QString menuNumber() const { return m_menuNumber; }

    // The items shown, in order (code 8 never; codes 12 and 13, logging in and registering, only
    // while nobody is logged in; the wallet, invitation and QR scanning rows only while their
    // module is on).
    [[nodiscard]] QJsonArray arr_items() const { return m_arrItems; }

    // Runs a menu action code with its item ("title", "value").
    void doAction(int code, const QJsonObject &item);
    // Opens the dialler for the number.
    void Call2Number(const QString &number);
    // The login row: the account dialog while logged in, else the login screen.
    void click_login();

    [[nodiscard]] platform::TableView *table_v() const { return m_tableV; }
    [[nodiscard]] QPushButton *btn_login() const { return m_btnLogin; }
    [[nodiscard]] QLabel *lbl_ic_login() const { return m_lblIcLogin; }
    [[nodiscard]] QLabel *lbl_login() const { return m_lblLogin; }
    [[nodiscard]] platform::ImageView *imgAvatar() const { return m_imgAvatar; }

    // ---- Rows ----
    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;
    void didSelectRow(platform::TableView *view, int row) override;

signals:
    // An action has started (or, for the account dialog, the wallet and the invitation, is
    // about to): the holder closes its menus.
    void closeRequested();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void prepareItems();
    void prepare();
    void prepareColors();
    void prepareLoginButton();
    // The login row: its usual height, or taller for a name that wraps.
    void fitLoginRow();

    std::unique_ptr<AppSetting> apps;
    QString m_menuNumber;
    QJsonArray m_arrItems;
    platform::TableView *m_tableV;
    QPushButton *m_btnLogin;
    QLabel *m_lblIcLogin;
    QLabel *m_lblLogin;
    platform::ImageView *m_imgAvatar;
};
