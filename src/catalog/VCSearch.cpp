/*
 * Runs the product search screen: a text field and button on top and a two-column product grid
 * below, fed by a DSProduct that reports taps back to this screen. A search reads the field,
 * refuses text shorter than three characters, folds two Arabic letters to Persian and sends the
 * address through DSProduct::fetch on m_searchLane. Its callback replaces the results, reloads the
 * grid and scrolls it to the top. A tapped item is kept in m_selected and handed to the product
 * page in prepareForSegue.
 */
#include "VCSearch.h"

#include "VCShowProduct.h"

#include <views/ViewStyle.h>

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>

#include <views/LoadStateView.h>

#include <platform/CollectionView.h>
#include <platform/FloatingTextField.h>
#include <platform/ReturnKeys.h>
#include <platform/Log.h>
#include <platform/Window.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using platform::Log;

VCSearch::VCSearch(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(SearchTitle);
}

VCSearch::~VCSearch()
{
    // The grid drops its source before the children, including the DSProduct parented to this
    // screen, are torn down.
    if (m_collectionV)
        m_collectionV->setDataSource(nullptr);
}

QString VCSearch::folded(const QString &text)
{
    // Each character is replaced one for one, so the length never changes; every other character
    // is kept.
    QString out = text;
    out.replace(QChar(0x064A), QChar(0x06CC)); // Arabic yeh -> Persian yeh
    out.replace(QChar(0x0643), QChar(0x06A9)); // Arabic kaf -> Persian kaf
    return out;
}

// ---- Loading ----

void VCSearch::viewDidLoad()
{
    buildViews();
    // Cells are registered before the data source is attached, so the first reload can create
    // them.
    DSProduct::registerCells(m_collectionV, {1, 2});
    m_collectionV->setMinimumInteritemSpacing(0);
    m_collectionV->setMinimumLineSpacing(1);
    m_collectionV->setSectionInset({});
    // Item width is half the screen width minus one pixel, and height is 1.3 times that. For a 375
    // px screen: (375 - 1) * 0.5 = 187, 187 * 1.3 = 243.1, rounded to 243.
    platform::Screen::whenSized(this, [this] {
        const float width = (float(platform::Screen::width()) - 1) * 0.5f;
        m_collectionV->setItemSize(QSize(int(std::lround(width)), int(std::lround(width * 1.3f))));
    });
    // The source starts with the current (empty) results. It is parented to this screen, so Qt
    // deletes it with the screen.
    m_ds = new DSProduct(m_arr, this);
    m_ds->setVcParent(this);
    m_ds->setDelegate(this);
    m_collectionV->setDataSource(m_ds);
    prepareFontsColors();
}

void VCSearch::buildViews()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("searchBar"));
    bar->setAutoFillBackground(true);
    bar->setPalette(QPalette(Qt::white));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 4, 12, 8);
    row->setSpacing(10);
    m_txtSearch = new platform::FloatingTextField(bar);
    m_txtSearch->setObjectName(QStringLiteral("txt_search"));
    m_btnSearch = new QPushButton(SearchTitle, bar);
    m_btnSearch->setObjectName(QStringLiteral("btn_search"));
    m_btnSearch->setCursor(Qt::PointingHandCursor);
    m_btnSearch->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_txtSearch, 1);
    row->addWidget(m_btnSearch, 0, Qt::AlignVCenter);
    column->addWidget(bar);

    m_collectionV = new platform::CollectionView(this);
    m_collectionV->setObjectName(QStringLiteral("collection_v"));
    column->addWidget(m_collectionV, 1);
    m_state = new LoadStateView(m_collectionV, NothingFoundText);

    connect(m_btnSearch, &QPushButton::clicked, this, [this] { click_search(); });
    // The return key calls search directly, skipping the logging and done() that the button's
    // handler does first.
    platform::chainReturnKeys({m_txtSearch}, [this] { search(); });
}

void VCSearch::prepareFontsColors()
{
    const AppSetting apps;
    apps.setAllFonts(this, 12);
    m_btnSearch->setFont(apps.getFont(15));
    QPalette background = palette();
    background.setColor(QPalette::Window, apps.getColor(ColorKey::GeneralMainBg));
    setPalette(background);
    setAutoFillBackground(true);
    m_collectionV->setBackgroundColor(apps.getColor(ColorKey::GeneralMainBg));

    // The text field kit's green tint, very dark grey text and dark grey placeholder.
    m_txtSearch->setTintColor(QColor(0x00, 0x96, 0x88));
    m_txtSearch->setTextColor(QColor(0x21, 0x21, 0x21));
    m_txtSearch->setPlaceholderColor(QColor(0x75, 0x75, 0x75));
    m_txtSearch->setPlaceholderText(Placeholder);
    m_txtSearch->setPlaceholderFont(apps.getFont(12));
    m_btnSearch->setMinimumHeight(36);
    ViewStyle::setFlatButton(m_btnSearch, ColorKey::GeneralActionBarBg,
                             ColorKey::GeneralActionBarText, 4, 16);
}

void VCSearch::viewWillAppear()
{
    const AppSetting apps;
    apps.setNavigationStyle(this);
    // The tab bar style is applied only when the NAVIGATION_BUTTON setting reads as 1.
    if (json::toInt(apps.getValue(QStringLiteral("NAVIGATION_BUTTON"))) == 1)
        apps.setTabBarStyle(this);
}

void VCSearch::viewDidAppear()
{
    // Searching is what the customer came for: the field is ready to type into.
    if (m_txtSearch->text().isEmpty())
        m_txtSearch->setFocus(Qt::OtherFocusReason);
}

// ---- Searching ----

void VCSearch::click_search()
{
    // Logs the raw and folded text, then ends editing before searching.
    Log::write(m_txtSearch->text());
    Log::write(folded(m_txtSearch->text()));
    m_txtSearch->done();
    search();
}

void VCSearch::search()
{
    const QString typed = m_txtSearch->text();
    // Length counts UTF-16 units of the unfolded text: "ab" shows TooShortText and sends nothing,
    // while "abc" goes through.
    if (typed.size() <= 2) {
        m_txtSearch->setErrorText(TooShortText);
        return;
    }
    // A valid search clears any earlier error before sending.
    m_txtSearch->setErrorText(QString());
    send(LInkMaker().getProductBySearch(folded(typed)));
}

void VCSearch::send(const QString &address)
{
    // Requests share m_searchLane, so a newer search replaces an older one. The callback swaps the
    // whole result list, points the source at it and resets the scroll to the top.
    DSProduct::fetch(this, address, m_searchLane, m_state,
                     [this](const QList<ObjProduct> &products) {
                         m_arr = products;
                         m_ds->setArr(m_arr);
                         m_collectionV->reloadData();
                         m_collectionV->setContentOffset(QPoint());
                     });
}

void VCSearch::hideKB()
{
    platform::FloatingTextField::endEditing(this);
}

// ---- Taps and segues ----

void VCSearch::didSelectItem(platform::CollectionView *view, int index)
{
    // Indexes outside the current results are ignored, for example after a new search shrank the
    // list.
    Q_UNUSED(view)
    if (index < 0 || index >= m_arr.size())
        return;
    m_selected = m_arr.at(index);
    performSegue(QStringLiteral("goShowProduct"));
}

void VCSearch::prepareForSegue(const QString &identifier, platform::ViewController *destination,
                               const QVariant &sender)
{
    Q_UNUSED(sender)
    auto *page = qobject_cast<VCShowProduct *>(destination);
    // The product is passed only for this segue, when the destination really is a VCShowProduct
    // and a result was tapped.
    if (identifier == QLatin1String("goShowProduct") && page && m_selected)
        page->setPrd(*m_selected);
}

void VCSearch::mousePressEvent(QMouseEvent *event)
{
    // A press on the screen's own area hides the keyboard, then the base class handles the press
    // normally.
    hideKB();
    platform::ViewController::mousePressEvent(event);
}
