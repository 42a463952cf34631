/*
 * A side menu: a login row above a table of the items that the shop settings give for the position
 * in m_menuNumber. viewDidLoad creates the AppSetting that the other steps read, filters the items
 * (prepareItems), styles the login row and colours (prepare), and then listens for login changes,
 * which rebuild the items and the login row and reload the table. A tapped row or the login row
 * becomes a shopaction action, and its callback emits closeRequested. setMenuNumber must come
 * before viewDidLoad, because prepareItems reads the position.
 */
#include "VCRightMenu.h"

#include "CellRightMenu.h"
#include "ShopActions.h"

#include <core/AppSetting.h>
#include <core/Helper.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/UserSetting.h>

#include <views/ViewStyle.h>

#include <platform/IconFont.h>
#include <platform/ImageView.h>
#include <platform/Log.h>
#include <platform/NotificationCenter.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The same id registers the cell factory and dequeues cells; the two must match or cellForRow gets
// no cell.
const QString kCellId = QStringLiteral("CellRightMenu");
// The login row's least height; fitLoginRow only ever raises it.
constexpr int kLoginRowHeight = 64;

} // namespace

// Every widget gets a Qt parent, so none is deleted here; the icon, name and avatar are children
// of the button because they are laid out inside it.
VCRightMenu::VCRightMenu(QWidget *parent)
    : platform::ViewController(parent)
    , m_tableV(new platform::TableView(this))
    , m_btnLogin(new QPushButton(this))
    , m_lblIcLogin(new QLabel(m_btnLogin))
    , m_lblLogin(new QLabel(m_btnLogin))
    , m_imgAvatar(new platform::ImageView(m_btnLogin))
{
    // Right to left, so the first widget in the row (the icon) sits at the right edge and the
    // avatar at the left.
    setLayoutDirection(Qt::RightToLeft);
    m_tableV->setObjectName(QStringLiteral("table_v"));
    m_btnLogin->setObjectName(QStringLiteral("btn_login"));
    m_lblIcLogin->setObjectName(QStringLiteral("lbl_ic_login"));
    m_lblLogin->setObjectName(QStringLiteral("lbl_login"));
    m_lblLogin->setTextFormat(Qt::PlainText); // the customer's name as the shop has it
    m_imgAvatar->setObjectName(QStringLiteral("imgAvatar"));

    m_lblLogin->setWordWrap(true); // a long name takes two lines; see fitLoginRow
    // A starting height; once the menu is visible, fitLoginRow replaces it with the height the
    // name needs.
    m_btnLogin->setFixedHeight(kLoginRowHeight);
    m_btnLogin->setFlat(true);
    m_imgAvatar->setFixedSize(44, 44);
    m_imgAvatar->setContentMode(platform::ImageView::ContentMode::AspectFill);
    m_lblIcLogin->setFixedWidth(30);
    m_lblIcLogin->setAlignment(Qt::AlignCenter);
    auto *row = new QHBoxLayout(m_btnLogin);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(m_lblIcLogin);
    // Stretch 1 gives the name all the width that the 30-wide icon and the 44-wide avatar leave
    // over.
    row->addWidget(m_lblLogin, 1);
    row->addWidget(m_imgAvatar);
    connect(m_btnLogin, &QPushButton::clicked, this, [this] { click_login(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_btnLogin);
    layout->addWidget(m_tableV, 1);
}

VCRightMenu::~VCRightMenu()
{
    // The login observer's lambda captures this, so it is removed before the menu goes.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Detached first so the table makes no data-source call into a menu that is being destroyed.
    m_tableV->setDataSource(nullptr);
}

void VCRightMenu::setMenuNumber(const QString &position)
{
    // Only stored: prepareItems reads it at load and at each login change.
    m_menuNumber = position;
}

void VCRightMenu::viewDidLoad()
{
    // Created here and not in the constructor; cellForRow checks it because rows could be asked
    // for before load.
    apps = std::make_unique<AppSetting>();
    m_tableV->registerCell(kCellId, [] { return new CellRightMenu; });
    m_tableV->setSeparatorVisible(true);
    m_tableV->setEstimatedRowHeight(CellRightMenu::RowHeight);
    // The data source must be set before reloadData, or the table has no rows to ask for.
    m_tableV->setDataSource(this);
    prepareItems();
    prepare();
    m_tableV->reloadData();
    // Whoever logs in, registers or logs out, and from wherever: the rows and the login row
    // follow.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, UserSetting::LoginChangedNotification, [this](const platform::Notification &) {
            // Items first, then the login row, then the reload, so the table draws the list that
            // was filtered for the new login.
            prepareItems();
            prepareLoginButton();
            m_tableV->reloadData();
        });
}

void VCRightMenu::prepareItems()
{
    // Emptied first so that a rebuild after a login change does not append the items a second
    // time.
    m_arrItems = QJsonArray();
    const bool loggedIn = UserSetting().hasLogin();
    const QJsonValue items = apps->getMenu(m_menuNumber);
    // A missing menu (undefined) is not logged; any other value that is not a list is logged.
    if (!items.isArray() && !items.isUndefined()) {
        platform::Log::write(
            QStringLiteral("Menu %1 shows no items: \"items\" is not a list").arg(m_menuNumber));
    }
    for (const QJsonValue &item : json::array(items)) {
        if (!item.isObject()) {
            platform::Log::write(
                QStringLiteral("Menu %1 item skipped: not an object").arg(m_menuNumber));
            continue;
        }
        // The same "action" code later picks the row's action in didSelectRow.
        const int code = json::integer(item, QStringLiteral("action"));
        // Logging in is offered only to a customer who is not logged in.
        if (code == 8 || (code == 12 && loggedIn))
            continue;
        // A row of a module that is off would do nothing.
        if (!shopaction::moduleOn(shopaction::menuAction(code, item.toObject()).kind))
            continue;
        // Kept items stay in settings order, so a table row index is an index into m_arrItems.
        m_arrItems.append(item);
    }
}

void VCRightMenu::prepare()
{
    prepareLoginButton();
    // Size 13 for the login name; cellForRow uses 12 for the rows.
    apps->setAllFonts(m_lblLogin, 13);
    prepareColors();
}

void VCRightMenu::prepareColors()
{
    // The menu and its table share one background, so empty space below the rows matches them.
    const QColor menuBackground = apps->getColor(ColorKey::MenuBg);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, menuBackground);
    setPalette(pal);
    m_tableV->setBackgroundColor(menuBackground);

    const QColor barText = apps->getColor(ColorKey::GeneralActionBarText);
    // The labels lie in the button and so draw in its title colour (their foreground role is the
    // button's text): the button's title is the bar's text colour as well.
    ViewStyle::setFlatButton(m_btnLogin, apps->getColor(ColorKey::GeneralActionBarBg), barText);
    for (QLabel *label : {m_lblLogin, m_lblIcLogin}) {
        QPalette labelPal = label->palette();
        labelPal.setColor(QPalette::WindowText, barText);
        label->setPalette(labelPal);
    }
}

void VCRightMenu::prepareLoginButton()
{
    m_lblIcLogin->setFont(platform::IconFont::font(22));
    m_lblIcLogin->setText(platform::IconFont::glyph(QStringLiteral("fa-user")));
    // A new UserSetting is read on each call, so the row shows the login as it is now.
    const UserSetting user;
    if (user.hasLogin()) {
        m_lblLogin->setText(user.getFullName());
        m_imgAvatar->setImage(QUrl(user.getAvatar()), QString());
        Helper::View2Circlue(m_imgAvatar);
    } else {
        m_lblLogin->setText(QStringLiteral("ورود / ثبت نام"));
        // An empty URL clears the avatar, so a customer who logs out does not keep the earlier
        // picture.
        m_imgAvatar->setImage(QUrl(), QString());
    }
    // The name may have changed its line count, so the height is measured again.
    fitLoginRow();
}

void VCRightMenu::fitLoginRow()
{
    // Measured when the menu is shown (and when it is resized), not while the main page is
    // built behind the closed menu.
    if (!isVisible())
        return;
    // The row keeps its height unless the name needs more lines at the row's width.
    const int width = m_btnLogin->width() > 0 ? m_btnLogin->width() : this->width();
    // The row layout's height includes its 10 + 10 margins. Example: a 44-high avatar gives 64,
    // which stays at kLoginRowHeight; a name that wraps to 60 gives 80, and the row grows to 80.
    m_btnLogin->setFixedHeight(
        std::max(kLoginRowHeight, m_btnLogin->layout()->totalHeightForWidth(width)));
}

void VCRightMenu::resizeEvent(QResizeEvent *event)
{
    // The base handles the event first; then the wrap is measured again at the new width.
    platform::ViewController::resizeEvent(event);
    fitLoginRow();
}

void VCRightMenu::showEvent(QShowEvent *event)
{
    platform::ViewController::showEvent(event);
    fitLoginRow();
}

int VCRightMenu::numberOfRows(platform::TableView *)
{
    // One row per item that passed prepareItems.
    return int(m_arrItems.size());
}

platform::CollectionViewCell *VCRightMenu::cellForRow(platform::TableView *view, int row)
{
    auto *cell = view->dequeue<CellRightMenu>(kCellId, row);
    // With no cell the table gets null for this row.
    if (!cell)
        return nullptr;
    const QJsonValue item = json::at(m_arrItems, row);
    cell->lbl_title()->setText(json::text(item, QStringLiteral("title")));
    const QString pic = json::text(item, QStringLiteral("pic"));
    // The item's "pic" is turned into a full picture address by LInkMaker.
    cell->img_icon()->setImage(LInkMaker::pictureUrl(pic));
    // apps is null before viewDidLoad, and the font is skipped then.
    if (apps)
        apps->setAllFonts(cell->lbl_title(), 12);
    return cell;
}

int VCRightMenu::heightForRow(platform::TableView *, int)
{
    // A row is as tall as its title needs, and never lower than CellRightMenu::RowHeight.
    return platform::TableView::AutomaticHeight;
}

void VCRightMenu::didSelectRow(platform::TableView *, int row)
{
    // The item is read at the same index that cellForRow used, so the tapped row runs the action
    // of the item it shows.
    const QJsonObject item = json::object(json::at(m_arrItems, row));
    const int code = json::integer(item, QStringLiteral("action"));
    platform::Log::write(QStringLiteral("ACTION = %1").arg(code));
    doAction(code, item);
}

void VCRightMenu::doAction(int code, const QJsonObject &item)
{
    // shopaction::menuAction is the same mapping prepareItems uses to drop rows of modules that
    // are off; follow calls the lambda, which asks the holder to close.
    shopaction::follow(this, shopaction::menuAction(code, item),
                       [this] { emit closeRequested(); });
}

void VCRightMenu::Call2Number(const QString &number)
{
    // Dials through the same action runner as the menu rows, but with no close callback.
    shopaction::run(this, {shopaction::Kind::Call, number});
}

void VCRightMenu::click_login()
{
    // Chosen on each tap, so the row always matches the login at that moment.
    const auto kind =
        UserSetting().hasLogin() ? shopaction::Kind::Account : shopaction::Kind::Login;
    shopaction::follow(this, {kind}, [this] { emit closeRequested(); });
}
