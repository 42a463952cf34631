/*
 * Shows the logged-in customer's wallet: a panel with the balance and the top-up button above a
 * table of transactions, each part with its own load-state view. viewWillAppear loads both from
 * the shop, and it runs again when the app becomes active while this screen is shown. Without a
 * login nothing is requested and the table shows the login text. The screen is the table's data
 * source and serves rows from the last loaded transactions.
 */
#include "VCWallet.h"

#include "CellWalletTrans.h"

#include <core/AppSetting.h>
#include <core/LinkaMakerWallet.h>
#include <core/UserSetting.h>
#include <core/WalletSetting.h>
#include <views/LoadStateView.h>
#include <views/ViewStyle.h>

#include <platform/Application.h>
#include <platform/Log.h>
#include <platform/NotificationCenter.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Log;

namespace {
// The single cell id, used both to register the cell factory and to dequeue cells.
const QString kTransCellId = QStringLiteral("CellWalletTrans");
}

VCWallet::VCWallet(QWidget *parent)
    : AccountScreen(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(ScreenTitle);
}

VCWallet::~VCWallet()
{
    // Clears the data source so the table asks this screen for no rows while it is being
    // destroyed.
    if (m_tblTrans)
        m_tblTrans->setDataSource(nullptr);
}

void VCWallet::viewDidLoad()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    m_lblMojodi = new QLabel(NoBalanceText, panel);
    m_lblMojodi->setObjectName(QStringLiteral("lbl_mojodi"));
    m_lblMojodi->setTextFormat(Qt::PlainText);
    m_lblMojodi->setAlignment(Qt::AlignCenter);
    // The balance's own area: its spinner, or why it could not be had and the retry.
    m_balanceState = LoadStateView::inLayout(panel);
    m_balanceState->setObjectName(QStringLiteral("balanceLoadState"));
    // Tall enough for the reason above its button, whatever the width asks.
    m_balanceState->setMinimumHeight(StateMinHeight);
    m_btnSharj = new QPushButton(QStringLiteral("شارژ کیف پول"), panel);
    m_btnSharj->setObjectName(QStringLiteral("btn_sharj"));
    m_btnSharj->setFixedHeight(44);
    connect(m_btnSharj, &QPushButton::clicked, this, [this] { clickSharj(); });
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(20, 20, 20, 12);
    panelLayout->setSpacing(12);
    panelLayout->addWidget(m_lblMojodi);
    panelLayout->addWidget(m_balanceState);
    panelLayout->addWidget(m_btnSharj);

    m_tblTrans = new platform::TableView(this);
    m_tblTrans->setObjectName(QStringLiteral("tbl_trans"));
    m_tblTrans->registerCell(kTransCellId, [] { return new CellWalletTrans; });
    m_tblTrans->setDataSource(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panel);
    column->addWidget(m_tblTrans, 1);
    // Takes the table as its parent, and EmptyListText for a load that brings no rows.
    m_transState = new LoadStateView(m_tblTrans, EmptyListText);
    m_transState->setObjectName(QStringLiteral("transLoadState"));

    setApprance();
    // Back from paying a top-up in the browser: the wallet shown is loaded again.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Application::DidBecomeActiveNotification,
        [this](const platform::Notification &) {
            // Only a shown screen reloads here; a screen lower in the stack loads again when it
            // next appears.
            if (isAppeared())
                viewWillAppear();
        });
}

void VCWallet::setApprance()
{
    const AppSetting apps;
    apps.setAllFonts(this, 15);
    apps.setAllFonts(m_lblMojodi, 18);
    paintBackground();
    ViewStyle::setFlatButton(m_btnSharj, ColorKey::GeneralActionBarBg,
                             ColorKey::GeneralActionBarText, 4);
    apps.setNavigationStyle(this);
}

void VCWallet::viewWillAppear()
{
    // Both lists are cleared so nothing of an earlier customer stays. The failure has no retry
    // action, because only logging in can change the result.
    if (!UserSetting().hasLogin()) {
        Log::write(QStringLiteral("The wallet is read only while logged in"));
        m_lblMojodi->setText(NoBalanceText);
        m_arrTrans = QJsonArray();
        m_tblTrans->reloadData();
        m_transState->failed(LoginText, {});
        return;
    }
    loadBalance();
    loadTransactions();
}

void VCWallet::loadBalance()
{
    // The old balance text is replaced first, so a failed load never leaves a stale figure on
    // screen.
    m_lblMojodi->setText(NoBalanceText);
    m_balanceState->loading();
    ShopRequest::get(this, LinkaMakerWallet().getWalletBalance(UserSetting().getUserID()))
        .expect(ReplyKind::number())
        .asCustomer()
        .newestOnly(m_balanceLane)
        .send(
            [this](const ShopReply &reply) {
                m_balanceState->loaded();
                // The reply's raw text goes through WalletSetting::balanceText, and
                // setBalanceFormat then formats it as a price.
                setBalanceFormat(WalletSetting::balanceText(reply.text));
            },
            [this](const ShopFailure &failure) {
                // The retry runs the whole load again, which resets the label and shows the
                // spinner.
                m_balanceState->failed(failure, [this] { loadBalance(); });
            });
}

void VCWallet::loadTransactions()
{
    // The list is emptied and the table reloaded before the request, so no rows from the last load
    // show while the new one is on its way.
    m_arrTrans = QJsonArray();
    m_tblTrans->reloadData();
    m_transState->loading();
    ShopRequest::get(this, LinkaMakerWallet().getWalletTrans(UserSetting().getUserID()))
        .expect(ReplyKind::list())
        .asCustomer()
        .newestOnly(m_transLane)
        .send(
            [this](const ShopReply &reply) {
                // Shown in the order received; an element that is no transaction is left out.
                for (const QJsonValue &transaction : reply.json.toArray()) {
                    if (transaction.isObject())
                        m_arrTrans.append(transaction);
                }
                m_tblTrans->reloadData();
                // Passing whether the list is empty lets the state view show EmptyListText when
                // the shop sent no transactions, or only elements that are not objects.
                m_transState->loaded(m_arrTrans.isEmpty());
            },
            [this](const ShopFailure &failure) {
                m_transState->failed(failure, [this] { loadTransactions(); });
            });
}

void VCWallet::setBalanceFormat(const QString &balance)
{
    m_lblMojodi->setText(QStringLiteral("موجودی : %1").arg(AppSetting::priceFormator(balance)));
}

void VCWallet::clickSharj()
{
    AppSetting().goCharge(navigationController());
}

int VCWallet::numberOfRows(platform::TableView *view)
{
    Q_UNUSED(view)
    return int(m_arrTrans.size());
}

platform::CollectionViewCell *VCWallet::cellForRow(platform::TableView *view, int row)
{
    // The cell can be null; then nothing is filled in and null goes back to the table.
    auto *cell = view->dequeue<CellWalletTrans>(kTransCellId, row);
    if (cell)
        cell->setValues(m_arrTrans.at(row));
    return cell;
}

int VCWallet::heightForRow(platform::TableView *view, int row)
{
    // Each row takes the height its cell's content needs.
    Q_UNUSED(view)
    Q_UNUSED(row)
    return platform::TableView::AutomaticHeight;
}
