/*
 * Lists the sub-sites that MultiSiteSetting has stored and lets the user pick one; the pick
 * becomes the stored sub-domain, the settings document is fetched again from that shop, and the
 * screen moves on to a main page. viewDidLoad builds the bar, the table, the empty-state label and
 * the spinner, reads the list once into m_arr, and makes this object the table's data source. The
 * row methods read m_arr by row number. A tap goes through selectRow, then update_setting, then
 * settingsReplied or settingsFailed, and ends in afterUpdateSetting. m_request numbers the
 * requests so that only the latest one's callbacks act.
 */
#include "VCSelectSubDomain.h"

#include "AppSetting.h"
#include "BuildInfo.h"
#include "CellSubDomain.h"
#include "Json.h"
#include "LInkMaker.h"
#include "ModuleDocuments.h"
#include "MultiSiteSetting.h"
#include "RequestReply.h"
#include "ScreenToast.h"

#include <platform/ImageView.h>
#include <platform/NavigationBar.h>
#include <platform/Spinner.h>

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kCellSubDomain = QStringLiteral("CellSubDomain");
}

VCSelectSubDomain::VCSelectSubDomain(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("VCSelectSubDomain { background-color: white; }"));
}

VCSelectSubDomain::~VCSelectSubDomain()
{
    // The table is a child widget, so it is deleted after this destructor body has run; detaching
    // the data source first stops it from calling back into a screen that is half destroyed.
    if (m_tableV)
        m_tableV->setDataSource(nullptr);
}

void VCSelectSubDomain::viewDidLoad()
{
    m_bar = new platform::NavigationBar(this);
    m_tableV = new platform::TableView(this);
    m_tableV->setObjectName(QStringLiteral("tableV"));
    m_tableV->registerCell(kCellSubDomain, [] { return new CellSubDomain; });
    m_empty = new QLabel(NoSubSitesText, this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setFont(AppSetting().getFont(15));
    m_empty->setStyleSheet(QStringLiteral("color: #546e7a; padding: 24px;"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_tableV, 1);
    layout->addWidget(m_empty, 1);

    m_loading = new platform::Spinner(this);
    m_loading->setObjectName(QStringLiteral("loading"));
    m_loading->setCircleSize(25);

    // The list is read only here, so a later change to the stored sub-domains shows only when the
    // view loads again.
    m_arr = MultiSiteSetting().getSubDomains();
    m_tableV->setDataSource(this);
    m_tableV->reloadData();
    // Exactly one of the table and the empty label is visible; with an empty array the label takes
    // the table's place in the layout.
    m_tableV->setVisible(!m_arr.isEmpty());
    m_empty->setVisible(m_arr.isEmpty());
    // The spinner starts stopped and runs only while a settings request is pending.
    m_loading->stopAnimating();
    styleBar();
}

void VCSelectSubDomain::styleBar()
{
    // A preview build keeps the screen's own title.
    setTitle(buildinfo::isPreviewBuild() ? QStringLiteral("انتخاب فروشگاه")
                                         : buildinfo::appName());
    m_bar->setTitle(title());
    const MultiSiteSetting mainDomain;
    m_bar->setBackgroundColor(mainDomain.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG")));
    const QColor text = mainDomain.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_TXT"));
    m_bar->setTitleColor(text);
    m_bar->setItemColor(text);
    m_bar->setTitleFont(AppSetting().getFont(17));
    m_loading->setColor(mainDomain.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG")));
}

int VCSelectSubDomain::numberOfRows(platform::TableView *view)
{
    Q_UNUSED(view)
    return int(m_arr.size());
}

platform::CollectionViewCell *VCSelectSubDomain::cellForRow(platform::TableView *view, int row)
{
    // The cast relies on kCellSubDomain being registered with the CellSubDomain factory in
    // viewDidLoad.
    auto *cell = static_cast<CellSubDomain *>(view->dequeueReusableCell(kCellSubDomain, row));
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
    // An entry that is not an object stores nothing and sends no request.
    if (!entry.isObject())
        return;
    m_chosenTitle = json::text(entry, QStringLiteral("name"));
    // The sub-domain must be stored before update_setting, because LInkMaker builds the settings
    // address from the stored sub-site.
    MultiSiteSetting().setSubDomain(json::text(entry, QStringLiteral("subdomain")), m_chosenTitle);
    update_setting();
}

void VCSelectSubDomain::update_setting()
{
    m_loading->startAnimating();
    m_settingLink = LInkMaker().getSetting(); // on the chosen sub-site now
    // Each call raises m_request and the callbacks compare it with their captured number. For
    // example, taps on two rows send requests 1 and 2; if request 1 replies after the second tap,
    // 1 != 2 and its reply is dropped.
    const quint64 request = ++m_request;
    RequestReply::get(
        this, m_settingLink,
        [this, request](const std::optional<QString> &text) {
            if (request == m_request)
                settingsReplied(text);
        },
        [this, request] {
            if (request == m_request)
                settingsFailed();
        });
    // The module documents are started alongside the settings request, and nothing here waits for
    // them.
    ModuleDocuments::update();
}

void VCSelectSubDomain::settingsReplied(const std::optional<QString> &text)
{
    // A reply with no text is stored as an empty string.
    AppSetting().UpdateSetting(text.value_or(QString()));
    afterUpdateSetting();
}

void VCSelectSubDomain::settingsFailed()
{
    // The request object has shown its connection notice. A shop chosen again keeps its stored
    // settings and goes on with them.
    afterUpdateSetting();
}

void VCSelectSubDomain::afterUpdateSetting()
{
    m_loading->stopAnimating();
    const AppSetting apps;
    // When no settings document exists even after the attempt, a long toast names the chosen shop
    // and the chooser stays open for another tap.
    if (!apps.hasDocument()) {
        ScreenToast::show(UnreachableText.arg(m_chosenTitle), platform::Toast::LongMs);
        return;
    }
    if (presentedViewController())
        return; // the shop is shown already
    // 0 goes to the plain main page and 1 to the tabbed one.
    switch (json::toInt(apps.getValue(QStringLiteral("NAVIGATION_BUTTON")))) {
    case 0:
        performSegue(QStringLiteral("goMainPage"));
        break;
    case 1:
        performSegue(QStringLiteral("goTabedMain"));
        break;
    default:
        break; // any other value: the chooser stays
    }
}
