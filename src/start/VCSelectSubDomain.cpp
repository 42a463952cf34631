/*
 * Lists the shops stored for the main domain and lets one be chosen. The controller is its own
 * table data source, and viewDidLoad reads the list once. A tap stores that row's sub-domain, then
 * asks for the chosen shop's settings. On a reply or a failure, afterUpdateSetting decides the
 * next step. If a settings document is stored, it follows that document's main-page segue. If none
 * is stored, the band at the list's foot reports the failure and offers a retry.
 */
#include "VCSelectSubDomain.h"

#include "CellSubDomain.h"

#include <core/AppSetting.h>
#include <core/BuildInfo.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ModuleDocuments.h>
#include <core/MultiSiteSetting.h>

#include <views/LoadStateView.h>

#include <platform/FlatLook.h>
#include <platform/ImageView.h>
#include <platform/NavigationBar.h>

#include <QLabel>

#include <QVBoxLayout>

namespace {
const QString kCellSubDomain = QStringLiteral("CellSubDomain");
}

VCSelectSubDomain::VCSelectSubDomain(QWidget *parent)
    : platform::ViewController(parent)
{
    // The layout runs right to left, so the bar and the rows are mirrored.
    setLayoutDirection(Qt::RightToLeft);
    platform::FlatLook white;
    white.background = Qt::white;
    white.applyTo(this);
}

VCSelectSubDomain::~VCSelectSubDomain()
{
    // The table is a child widget, and the base destructor deletes it only after this destructor
    // has run. Clearing its data source first stops it from asking this half-destroyed controller
    // for rows.
    if (m_tableV)
        m_tableV->setDataSource(nullptr);
}

void VCSelectSubDomain::viewDidLoad()
{
    m_bar = new platform::NavigationBar(this);
    m_tableV = new platform::TableView(this);
    m_tableV->setObjectName(QStringLiteral("tableV"));
    // The key here must match the one cellForRow dequeues with, or no cell is made.
    m_tableV->registerCell(kCellSubDomain, [] { return new CellSubDomain; });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_tableV, 1);
    // The load-state view covers the table and shows NoSubSitesText when loaded is told the list
    // is empty.
    m_state = new LoadStateView(m_tableV, NoSubSitesText);
    QPalette white = m_state->palette(); // the screen's white, which its style sheet gives
    white.setColor(QPalette::Window, Qt::white);
    m_state->setPalette(white);

    // The list is read once, when the view loads, and is not read again while the screen stays up.
    m_arr = MultiSiteSetting().getSubDomains();
    m_tableV->setDataSource(this);
    // The data source must be set before reloadData, or the reload finds no rows.
    m_tableV->reloadData();
    m_state->loaded(m_arr.isEmpty());
    // This runs last because it styles m_bar and m_state, which exist only from this point on.
    styleBar();
}

void VCSelectSubDomain::styleBar()
{
    // A preview build keeps the screen's own title.
    setTitle(buildinfo::isPreviewBuild() ? QStringLiteral("انتخاب فروشگاه")
                                         : buildinfo::appName());
    m_bar->setTitle(title());
    const MultiSiteSetting mainDomain;
    const QColor background = mainDomain.getColor(ColorKey::GeneralActionBarBg);
    const QColor text = mainDomain.getColor(ColorKey::GeneralActionBarText);
    m_bar->setBackgroundColor(background);
    m_bar->setTitleColor(text);
    m_bar->setItemColor(text);
    m_bar->setTitleFont(AppSetting().getFont(17));
    // The chosen shop's settings are not there yet: the main domain's colours.
    m_state->setColors(background, text);
}

int VCSelectSubDomain::numberOfRows(platform::TableView *view)
{
    // There is one row per array entry, so a list of 3 shops shows 3 rows.
    Q_UNUSED(view)
    return int(m_arr.size());
}

platform::CollectionViewCell *VCSelectSubDomain::cellForRow(platform::TableView *view, int row)
{
    // When no cell can be had, the row gets none.
    auto *cell = view->dequeue<CellSubDomain>(kCellSubDomain, row);
    if (!cell)
        return nullptr;
    const QJsonValue entry = json::at(m_arr, row);
    cell->lblTitle()->setText(json::text(entry, QStringLiteral("name")));
    // The placeholder stays until the picture arrives, and when the address is no picture.
    cell->imgIcon()->setImage(LInkMaker::pictureUrl(json::text(entry, QStringLiteral("icon"))));
    return cell;
}

int VCSelectSubDomain::heightForRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    Q_UNUSED(row)
    return CellSubDomain::RowHeight;
}

void VCSelectSubDomain::didSelectRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    selectRow(row);
}

void VCSelectSubDomain::selectRow(int row)
{
    const QJsonValue entry = json::at(m_arr, row);
    // A row whose entry is not an object stores nothing and fetches nothing.
    if (!entry.isObject())
        return;
    // The sub-domain is stored before update_setting runs, because the settings link it builds
    // depends on the stored sub-domain.
    MultiSiteSetting().setSubDomain(json::text(entry, QStringLiteral("subdomain")),
                                    json::text(entry, QStringLiteral("name")));
    update_setting();
}

void VCSelectSubDomain::update_setting()
{
    // The loading band sits at the list's foot, so other rows can still be tapped.
    m_state->loadingMore();
    m_settingLink = LInkMaker().getSetting(); // on the chosen sub-site now
    ShopRequest::get(this, m_settingLink)
        .expect(AppSetting::settingsReplyKind())
        .newestOnly(m_settingsLane)
        .send(
            [this](const ShopReply &reply) {
                AppSetting().UpdateSetting(reply.text, reply.json);
                afterUpdateSetting();
            },
            // A shop chosen again keeps its stored settings and goes on with them.
            [this](const ShopFailure &failure) { afterUpdateSetting(failure); });
    // The module documents are requested along with the settings, and nothing here waits for them.
    ModuleDocuments::update();
}

void VCSelectSubDomain::afterUpdateSetting(const std::optional<ShopFailure> &failure)
{
    const AppSetting apps;
    if (!apps.hasDocument()) {
        // A reply that arrived without leaving a stored document has no failure to report, so it
        // is reported as the wrong kind of reply. The retry asks again for the same stored shop.
        m_state->failedMore(failure.value_or(ShopFailure{ShopFailure::Reason::WrongKind, 0}),
                            [this] { update_setting(); });
        return;
    }
    // This clears the band; with an empty list it shows the no-shops text again.
    m_state->loaded(m_arr.isEmpty());
    if (presentedViewController())
        return; // the shop is shown already
    const QString segue = apps.mainPageSegue();
    if (!segue.isEmpty())
        performSegue(segue); // any other value: the chooser stays
}
