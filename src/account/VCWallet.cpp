#include "VCWallet.h"

#include "CellWalletTrans.h"

#include <core/AppSetting.h>
#include <core/LinkaMakerWallet.h>
#include <core/ParseData.h>
#include <core/UserSetting.h>
#include <core/WalletSetting.h>

#include <platform/Application.h>
#include <platform/Log.h>
#include <platform/NotificationCenter.h>
#include <platform/Spinner.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Log;

namespace {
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
    if (m_tblTrans)
        m_tblTrans->setDataSource(nullptr);
}

void VCWallet::viewDidLoad()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    m_lblMojodi = new QLabel(NoBalanceText, panel);
    m_lblMojodi->setObjectName(QStringLiteral("lbl_mojodi"));
    m_lblMojodi->setAlignment(Qt::AlignCenter);
    m_btnSharj = new QPushButton(QStringLiteral("شارژ کیف پول"), panel);
    m_btnSharj->setObjectName(QStringLiteral("btn_sharj"));
    m_btnSharj->setFixedHeight(44);
    connect(m_btnSharj, &QPushButton::clicked, this, [this] { clickSharj(); });
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(20, 20, 20, 12);
    panelLayout->setSpacing(12);
    panelLayout->addWidget(m_lblMojodi);
    panelLayout->addWidget(m_btnSharj);

    m_tblTrans = new platform::TableView(this);
    m_tblTrans->setObjectName(QStringLiteral("tbl_trans"));
    m_tblTrans->registerCell(kTransCellId, [] { return new CellWalletTrans; });
    m_tblTrans->setDataSource(this);
    m_lblEmpty = new QLabel(EmptyListText, this);
    m_lblEmpty->setObjectName(QStringLiteral("lbl_empty"));
    m_lblEmpty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblEmpty->hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panel);
    column->addWidget(m_lblEmpty);
    column->addWidget(m_tblTrans, 1);

    m_loading = makeSpinner();
    setApprance();
    // Back from paying a top-up in the browser: the wallet shown is loaded again.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Application::DidBecomeActiveNotification,
        [this](const platform::Notification &) {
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
    paintButton(m_btnSharj, QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG"),
                QStringLiteral("COLOR_GENERAL_ACTIONBAR_TXT"));
    apps.setNavigationStyle(this);
}

void VCWallet::viewWillAppear()
{
    m_arrTrans = QJsonArray();
    m_tblTrans->reloadData();
    m_lblEmpty->hide();
    m_lblMojodi->setText(NoBalanceText);

    const UserSetting user;
    if (!user.hasLogin()) {
        Log::write(QStringLiteral("The wallet is read only while logged in"));
        m_loading->stopAnimating();
        return;
    }
    const LinkaMakerWallet links;
    m_strLinkTrans = links.getWalletTrans(user.getUserID());
    m_strLinkBalance = links.getWalletBalance(user.getUserID());
    m_gd = GetData::create();
    m_gd->setGdata_delegate(this);
    m_gd->get(m_strLinkBalance, WalletSetting::credentials());
    m_loading->startAnimating();
}

void VCWallet::onCompleteData(const QByteArray &data, const std::optional<QString> &str_data)
{
    Q_UNUSED(data)
    const QString url = m_gd ? m_gd->URL() : QString();
    if (url == m_strLinkBalance) {
        if (WalletSetting::balanceAmount(str_data)) {
            setBalanceFormat(WalletSetting::balanceText(str_data));
        } else {
            m_lblMojodi->setText(NoBalanceText);
            toast(UnreadableBalanceText);
        }
        m_gd->get(m_strLinkTrans, WalletSetting::credentials());
    } else if (url == m_strLinkTrans) {
        showTransactions(str_data);
    }
}

void VCWallet::showTransactions(const std::optional<QString> &text)
{
    m_loading->stopAnimating();
    const QJsonValue list = ParseData().toDic(text);
    if (!list.isArray())
        toast(UnreadableListText);
    m_arrTrans = list.toArray();
    m_tblTrans->reloadData();
    m_lblEmpty->setVisible(m_arrTrans.isEmpty());
}

void VCWallet::onError(int code)
{
    Q_UNUSED(code)
    // The request object has shown its connection notice; the next appearance asks again.
    m_loading->stopAnimating();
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
    auto *cell = static_cast<CellWalletTrans *>(view->dequeueReusableCell(kTransCellId, row));
    if (cell)
        cell->setValues(m_arrTrans.at(row));
    return cell;
}

int VCWallet::heightForRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    Q_UNUSED(row)
    return platform::TableView::AutomaticHeight;
}
