/*
 * Builds the product filter screen, fetches the features of the category named by m_strSlug and
 * keeps one shared array of chosen options per feature. Loading runs buildViews, setAppreance,
 * then fetch, and the reply goes to showFeatures. showFeatures rebuilds the feature list, the
 * choice arrays and the property data source, then selects the first feature. selectFeature gives
 * the items data source the same shared_ptr the screen keeps for that row, so what the items table
 * changes is what BuildFilter later reads. clickFilter turns those arrays and the switch into the
 * filter text, emits it and pops the screen.
 */
#include "VCProfFilter.h"

#include "CellFilterItems.h"
#include "CellFilterProperty.h"
#include "DSFilterItems.h"
#include "DSFilterProperty.h"

#include <views/ViewStyle.h>
#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/LinkMakerFilter.h>
#include <core/ParseData.h>
#include <core/ShopRequest.h>

#include <views/LoadStateView.h>

#include <platform/NavigationController.h>
#include <platform/TableView.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QPushButton>
#include <QVBoxLayout>

VCProfFilter::VCProfFilter(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
}

VCProfFilter::~VCProfFilter()
{
    // The data sources are unique_ptr members, so they are destroyed before the child tables that
    // ~QWidget deletes. The tables are detached first so they hold no pointer to a freed source.
    // The null checks cover a screen whose view never loaded.
    if (m_tblProperty)
        m_tblProperty->setDataSource(nullptr);
    if (m_tblItems)
        m_tblItems->setDataSource(nullptr);
}

// ---- Loading ----

void VCProfFilter::viewDidLoad()
{
    // Order matters: setAppreance styles buttons that buildViews creates, and fetch drives
    // m_state, which would be null before buildViews.
    buildViews();
    setAppreance();
    fetch();
}

void VCProfFilter::buildViews()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *tablesArea = new QWidget(this);
    auto *tables = new QHBoxLayout(tablesArea);
    tables->setContentsMargins(0, 0, 0, 0);
    tables->setSpacing(0);
    m_tblProperty = new platform::TableView(tablesArea);
    m_tblProperty->setObjectName(QStringLiteral("tblProperty"));
    m_tblItems = new platform::TableView(tablesArea);
    m_tblItems->setObjectName(QStringLiteral("tblItems"));
    // Stretch factors 2 and 3 give the property table two fifths of the width and the items table
    // three fifths; at 500 px that is 200 and 300.
    tables->addWidget(m_tblProperty, 2);
    tables->addWidget(m_tblItems, 3);
    column->addWidget(tablesArea, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("bottomBar"));
    bottom->setAutoFillBackground(true);
    bottom->setPalette(QPalette(Qt::white));
    auto *controls = new QVBoxLayout(bottom);
    controls->setContentsMargins(12, 8, 12, 12);
    controls->setSpacing(8);
    m_swExist = new QCheckBox(ExistText, bottom);
    m_swExist->setObjectName(QStringLiteral("swExist"));
    controls->addWidget(m_swExist, 0, Qt::AlignLeading);
    auto *buttons = new QHBoxLayout;
    m_btnFilter = new QPushButton(ApplyText, bottom);
    m_btnFilter->setObjectName(QStringLiteral("btnFilter"));
    m_btnReset = new QPushButton(ResetText, bottom);
    m_btnReset->setObjectName(QStringLiteral("btnReset"));
    buttons->addWidget(m_btnFilter, 1);
    buttons->addWidget(m_btnReset, 1);
    controls->addLayout(buttons);
    column->addWidget(bottom);

    // The load state view covers only the tables area, so the switch and buttons stay usable while
    // loading, when nothing is found, or after a failure.
    m_state = new LoadStateView(tablesArea, NoFeaturesText);

    m_tblProperty->registerCell(QStringLiteral("CellFilterProperty"),
                                [] { return new CellFilterProperty; });
    m_tblItems->registerCell(QStringLiteral("CellFilterItems"),
                             [] { return new CellFilterItems; });
    m_tblProperty->setBackgroundColor(QColor(0xf0, 0xf0, 0xf0));
    m_tblItems->setBackgroundColor(Qt::white);

    // Both buttons route to member functions, so the same actions can also be called directly.
    connect(m_btnFilter, &QPushButton::clicked, this, [this] { clickFilter(); });
    connect(m_btnReset, &QPushButton::clicked, this, [this] { clickReset(); });
}

void VCProfFilter::setAppreance()
{
    // AppSetting is created per use; the fonts and styles below need the widgets that buildViews
    // created.
    const AppSetting apps;
    apps.setAllFonts(this, 14);
    setTitle(FilterTitle);
    m_btnFilter->setMinimumHeight(42);
    m_btnReset->setMinimumHeight(42);
    ViewStyle::setFlatButton(m_btnFilter, ColorKey::GeneralActionBarBg,
                             ColorKey::GeneralActionBarText, 4);
    ViewStyle::setOutlinedButton(m_btnReset, ViewStyle::color(ColorKey::GeneralActionBarBg), 4);
}

void VCProfFilter::fetch()
{
    // The reply must be an object carrying a "result" member, which is read as the feature array.
    // A failure shows its reason with a retry that runs fetch again from the start.
    const QString result = QStringLiteral("result");
    m_state->loading();
    ShopRequest::get(this, LinkMakerFilter().getFilter(m_strSlug))
        .expect(ReplyKind::object({}, {result}))
        .send(
            [this, result](const ShopReply &reply) {
                showFeatures(json::array(json::member(reply.json, result)));
            },
            [this](const ShopFailure &failure) { m_state->failed(failure, [this] { fetch(); }); });
}

void VCProfFilter::showFeatures(const QJsonArray &features)
{
    // Only object entries are kept, so a row index means the same feature in m_arr, the property
    // table and m_arrSelected. For example, [object, 5, object] gives two rows.
    m_arr = QJsonArray();
    for (const QJsonValue &feature : features) {
        if (feature.isObject())
            m_arr.append(feature);
    }
    // Each feature gets a fresh empty array, so a new fetch drops earlier choices. The pointers
    // are shared with each DSFilterItems that selectFeature builds.
    m_arrSelected.clear();
    for (qsizetype i = 0; i < m_arr.size(); ++i)
        m_arrSelected.append(std::make_shared<QJsonArray>());

    m_dsp = std::make_unique<DSFilterProperty>(m_arr);
    // Outside the range of the choice list the count is 0 rather than an out-of-range read.
    m_dsp->chosenCount = [this](int row) {
        return row >= 0 && row < m_arrSelected.size() ? int(m_arrSelected.at(row)->size()) : 0;
    };
    m_dsp->onSelect = [this](int row) { selectFeature(row); };
    m_tblProperty->setDataSource(m_dsp.get());
    m_tblProperty->reloadData();
    // Passing the emptiness lets the state view show NoFeaturesText when no object features
    // arrived.
    m_state->loaded(m_arr.isEmpty());
    if (!m_arr.isEmpty())
        selectFeature(0);
}

// ---- Choosing ----

void VCProfFilter::selectFeature(int row)
{
    // Calls before features arrive, or with a row out of range, do nothing.
    if (!m_dsp || row < 0 || row >= m_arr.size())
        return;
    m_dsp->setCurrentRow(row);
    m_tblProperty->reloadData();
    // The replacement source reads the row's "options" and writes into that row's shared choice
    // array, so choices made earlier for this feature reappear.
    m_dsi = std::make_unique<DSFilterItems>(
        json::array(json::member(m_arr.at(row), QStringLiteral("options"))),
        m_arrSelected.at(row));
    // Only the chosen feature's row is reloaded, so its chosen count refreshes without rebuilding
    // the whole property table.
    m_dsi->onChange = [this, row] { m_tblProperty->reloadRows({row}); };
    m_tblItems->setDataSource(m_dsi.get());
    m_tblItems->reloadData();
}

int VCProfFilter::currentFeature() const
{
    // Returns -1 until showFeatures has created the property source.
    return m_dsp ? m_dsp->currentRow() : -1;
}

QList<QJsonArray> VCProfFilter::arrSelected() const
{
    QList<QJsonArray> out;
    // Returns copies, so callers cannot change the choices through the result.
    for (const std::shared_ptr<QJsonArray> &chosen : m_arrSelected)
        out.append(*chosen);
    return out;
}

void VCProfFilter::clickReset()
{
    // The arrays are emptied in place instead of replaced, so the items source of the shown
    // feature still points at its row's array and shows it empty after the reload.
    for (const std::shared_ptr<QJsonArray> &chosen : std::as_const(m_arrSelected))
        *chosen = QJsonArray();
    m_swExist->setChecked(false);
    m_tblProperty->reloadData();
    m_tblItems->reloadData();
}

QString VCProfFilter::BuildFilter() const
{
    QJsonArray filter;
    // Both bounds are checked, so the loop stays inside the shorter of the two lists.
    for (qsizetype i = 0; i < m_arr.size() && i < m_arrSelected.size(); ++i) {
        // Features with nothing chosen are left out of the filter entirely.
        if (m_arrSelected.at(i)->isEmpty())
            continue;
        QJsonObject feature = m_arr.at(i).toObject();
        // Only "options" is overwritten. A feature with options [A, B, C] and only B chosen goes
        // out with options [B], and all other keys stay as received.
        feature.insert(QStringLiteral("options"), *m_arrSelected.at(i));
        filter.append(feature);
    }
    // "exist" is sent as the string "true" or "false", not as a JSON boolean.
    const QJsonObject product{{QStringLiteral("filter"), filter},
                              {QStringLiteral("exist"), m_swExist->isChecked()
                                                            ? QStringLiteral("true")
                                                            : QStringLiteral("false")}};
    // If dic2Json yields nothing, the empty string is escaped and the text is just "in=".
    return QStringLiteral("in=") +
           LInkMaker::escape(ParseData().dic2Json(product).value_or(QString()),
                             LInkMaker::Escaping::QueryValue);
}

void VCProfFilter::clickFilter()
{
    // The text is built before popping, while the switch and choices are still in place.
    const QString filter = BuildFilter();
    emit filterApplied(filter);
    if (platform::NavigationController *nav = navigationController())
        nav->popViewController();
}
