/*
 * Shows one product as a scrolling stack: a picture slider, a content block, the description in an
 * HTML view and related products, with an add button below and basket, count and search buttons in
 * the bar. When a product is already set, prepare builds the stack at once. Otherwise fetchById
 * asks the shop by m_pid, and productArrived runs prepare again with the first product returned.
 * The description loads asynchronously; webViewDidFinishLoad sizes the view, appends it and the
 * related block once, and ends the loading state. click_add either calls, refuses with a toast,
 * opens the variation chooser or adds to the basket, depending on the product.
 */
#include "VCShowProduct.h"

#include "CVShowPContent.h"
#include "CVShowPProperties.h"
#include "CVShowPRelated.h"
#include "CVShowPSlider.h"
#include <views/DSProduct.h>
#include "NavigationBarScrollHider.h"
#include "VCComments.h"
#include "VCPicGallery.h"
#include "VCSelectVar.h"

#include <views/ViewStyle.h>
#include <core/AppSetting.h>
#include <core/BasketRules.h>
#include <core/Helper.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ModulesManager.h>
#include <core/Navigator.h>
#include <core/ParseData.h>
#include <core/SettingShopTime.h>
#include <core/ShopRequest.h>
#include <core/Toasts.h>

#include <views/HtmlPage.h>
#include <views/LoadStateView.h>

#include <platform/BarButtonItem.h>
#include <platform/DropDownPanel.h>
#include <platform/HtmlView.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/SystemOpener.h>
#include <platform/Window.h>

#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using platform::Log;

namespace {

constexpr int AddButtonHeight = 50;

} // namespace

VCShowProduct::VCShowProduct(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
}

VCShowProduct::~VCShowProduct() = default;

void VCShowProduct::setPrdValue(const QVariant &product)
{
    if (product.canConvert<ObjProduct>())
        m_prd = product.value<ObjProduct>();
    else
        m_prd.reset();
}

QVariant VCShowProduct::prdValue() const
{
    return m_prd ? QVariant::fromValue(*m_prd) : QVariant();
}

QString VCShowProduct::prepareHTMLContent(const QString &fontName, const QString &description)
{
    return HtmlPage().page(fontName, description);
}

// ---- Loading ----

void VCShowProduct::viewDidLoad()
{
    m_viewContainer = new QWidget(this);
    m_viewContainer->setObjectName(QStringLiteral("view_container"));
    m_btnAdd = new QPushButton(AddToBasketText, this);
    m_btnAdd->setObjectName(QStringLiteral("btn_add"));
    m_btnAdd->setFixedHeight(AddButtonHeight);
    m_btnAdd->setFocusPolicy(Qt::NoFocus);
    m_btnAdd->setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_viewContainer, 1);
    column->addWidget(m_btnAdd);
    auto *containerLayout = new QVBoxLayout(m_viewContainer);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    // The load state view covers the content container, so it shows loading, not found or failure
    // above the stack.
    m_state = new LoadStateView(m_viewContainer, NotFoundText);

    // The HTML view starts hidden and joins the stack only after its first load finishes.
    m_webview = new platform::HtmlView(this);
    m_webview->setObjectName(QStringLiteral("webview"));
    m_webview->hide();

    // Both basket items, the icon and the count, open the basket.
    m_btnBasket = new platform::BarButtonItem(
        QString(), [this] { click_basket(); }, this);
    m_btnBasket->setObjectName(QStringLiteral("btn_basket"));
    m_btnBasketCount = new platform::BarButtonItem(
        QString(), [this] { click_basket(); }, this);
    m_btnBasketCount->setObjectName(QStringLiteral("btn_basket_count"));
    m_btnSearch = new platform::BarButtonItem(
        QString(), [this] { click_search(); }, this);
    m_btnSearch->setObjectName(QStringLiteral("btn_search"));
    // On the trailing side: the leading side keeps the way back.
    setRightBarButtonItems({m_btnBasket, m_btnBasketCount, m_btnSearch});

    connect(m_btnAdd, &QPushButton::clicked, this, [this] { click_add(); });
    connect(m_webview, &platform::HtmlView::loadFinished, this,
            [this] { webViewDidFinishLoad(); });
    connect(m_webview, &platform::HtmlView::linkActivated, this, [](const QUrl &address) {
        // A tapped link leaves the page as it is and opens in the system browser.
        platform::HtmlView::openInSystemBrowser(address);
    });

    // The hider must exist before prepare wires the scroll handler that calls it.
    m_barHider = new NavigationBarScrollHider(this);
    prepare();
    // The panel is only used from goProperties, which the content block can only trigger after
    // prepare.
    m_dropdownProperties = new platform::DropDownPanel(this);
}

void VCShowProduct::viewWillAppear()
{
    // The bar is shown on arrival and again when leaving, so no screen starts with a bar the
    // scroll hider left hidden.
    m_barHider->showBar();
}

void VCShowProduct::viewDidAppear()
{
    // The badge is refreshed on every appearance, for example after coming back from the basket.
    updateBasketCountIcon();
}

void VCShowProduct::viewWillDisappear()
{
    m_barHider->showBar();
}

void VCShowProduct::prepare()
{
    prepareFontColors();
    prepareNavigationButtons();
    // Without a product, only the fetch starts here; productArrived calls prepare again once m_prd
    // is set.
    if (!m_prd) {
        fetchById();
        return;
    }
    // The product's title heads the page itself; the bar stays free for its buttons.

    m_linearLayoutView = new platform::LinearLayout(m_viewContainer);
    m_linearLayoutView->setObjectName(QStringLiteral("linearLayoutView"));
    m_linearLayoutView->setBackgroundColor(Qt::transparent);
    m_viewContainer->layout()->addWidget(m_linearLayoutView);
    // The hider gets the old and new vertical offsets, the page step and the full content height,
    // which is the maximum plus the page step. With a maximum of 1200 and a step of 600, that
    // height is 1800.
    QScrollBar *scroll = m_linearLayoutView->scrollArea()->verticalScrollBar();
    connect(m_linearLayoutView, &platform::LinearLayout::contentOffsetChanged, this,
            [this, scroll](QPoint oldOffset, QPoint newOffset) {
                m_barHider->offsetChanged(oldOffset.y(), newOffset.y(), scroll->pageStep(),
                                          scroll->maximum() + scroll->pageStep());
            });

    // The slider is added when featured_src is unset or non-empty; only a present but empty value
    // leaves it out.
    if (!m_prd->featured_src || !m_prd->featured_src->isEmpty()) {
        m_slider = new CVShowPSlider;
        connect(m_slider, &CVShowPSlider::pictureTapped, this, &VCShowProduct::goZoomPics);
        m_linearLayoutView->addView(m_slider);
        m_slider->setup(m_prd->getPicsUrl());
    }
    m_content = new CVShowPContent(this);
    connect(m_content, &CVShowPContent::commentsRequested, this, &VCShowProduct::goComments);
    connect(m_content, &CVShowPContent::propertiesRequested, this, &VCShowProduct::goProperties);
    m_linearLayoutView->addView(m_content);
    m_content->setup(*m_prd);
    m_content->setNvc(navigationController());

    // Info runs before the visibility call, so the button's text is settled before showAddBasket
    // decides whether it shows.
    PrepareProductInfo();
    prepareAddToCardButton();
}

void VCShowProduct::prepareFontColors()
{
    const AppSetting apps;
    ViewStyle::setFlatButton(m_btnAdd, ColorKey::AddCardBg, ColorKey::AddCardText);
    apps.setAllFonts(m_btnAdd, 17);
    QPalette background = palette();
    background.setColor(QPalette::Window, apps.getColor(ColorKey::GeneralMainBg));
    setPalette(background);
}

void VCShowProduct::prepareNavigationButtons()
{
    const QColor text = AppSetting().getColor(ColorKey::GeneralActionBarText);
    Helper::setBarButtonStyle(m_btnBasket, QStringLiteral("fa-shopping-cart"), 24, text);
    Helper::setBarButtonStyle(m_btnSearch, QStringLiteral("fa-search"), 24, text);
}

std::optional<qint64> VCShowProduct::wholePid() const
{
    QString text;
    // Strings are trimmed, and numeric values other than bool are converted to text. Anything else
    // stays empty and fails the match.
    if (m_pid.typeId() == QMetaType::QString)
        text = m_pid.toString().trimmed();
    else if (m_pid.canConvert<qint64>() && m_pid.typeId() != QMetaType::Bool)
        text = m_pid.toString();
    // The text must be 1 to 15 digits and above zero. " 42 " gives 42, while "0", "-5", "4.2" and
    // true give nothing. Fifteen digits stay below the qint64 limit.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const qint64 id = text.toLongLong();
    return id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

void VCShowProduct::fetchById()
{
    const std::optional<qint64> id = wholePid();
    if (!id) {
        // Only a whole number goes into the request; anything else names no product.
        Log::write(QStringLiteral("product id is not a whole number: %1").arg(m_pid.toString()));
        // An unusable id ends in the not-found state with the add button hidden.
        m_btnAdd->hide();
        m_state->loaded(true);
        return;
    }
    // The id goes in brackets as a one-element list: 42 becomes "[42]".
    const QString address = LInkMaker().getProductsByID(QStringLiteral("[%1]").arg(*id));
    Log::write(QStringLiteral("product = nil = %1").arg(address));
    // The button stays hidden while loading; prepareAddToCardButton decides its visibility once a
    // product arrives.
    m_btnAdd->hide();
    m_state->loading();
    ShopRequest::get(this, address)
        .expect(DSProduct::replyKind())
        .send([this](const ShopReply &reply) { productArrived(reply); },
              [this](const ShopFailure &failure) {
                  // The retry runs fetchById again, id check included.
                  m_state->failed(failure, [this] { fetchById(); });
              });
}

void VCShowProduct::productArrived(const ShopReply &reply)
{
    // A late reply is ignored once a product is set, so prepare never builds the stack twice.
    if (m_prd)
        return;
    const QList<ObjProduct> products = ParseData().toProduct(reply.json);
    // A reply with no products shows the not-found state.
    if (products.isEmpty()) {
        // No such product: the customer is told.
        m_state->loaded(true);
        return;
    }
    m_prd = products.constFirst();
    prepare();
}

void VCShowProduct::PrepareProductInfo()
{
    m_webview->hide();
    // Text overrides apply in order, and the last one wins. A variable product with call-to-price
    // shows CallText.
    if (m_prd->downloadable)
        m_btnAdd->setText(AddDownloadableText);
    if (m_prd->type == QLatin1String("variable"))
        m_btnAdd->setText(ChooseOptionsText);
    m_webview->setScrollEnabled(false);

    // With no description, the HTML view never loads: loading ends now and the related block
    // follows the content block right away.
    if (m_prd->descriptions.isEmpty() && m_prd->short_description.isEmpty()) {
        m_state->loaded();
        m_webview->setFixedHeight(0);
        m_webview->hide();
        appendRelated();
    } else {
        // The long description is preferred; the short one is used only when the long one is
        // empty.
        const QString text =
            m_prd->descriptions.isEmpty() ? m_prd->short_description : m_prd->descriptions;
        // As wide as the screen at every size of the window; the text is as tall as it needs
        // at that width.
        platform::Screen::whenSized(m_webview, [this] {
            m_webview->setFixedWidth(platform::Screen::width());
            // The height follows the content only after the view has joined the stack; before
            // that, webViewDidFinishLoad sets it.
            if (m_webviewAppended)
                m_webview->setFixedHeight(m_webview->contentHeight());
        });
        // Loading stays on until webViewDidFinishLoad reports the first finished load.
        m_state->loading();
        m_webview->loadHtmlString(prepareHTMLContent(AppSetting().getFontName(), text));
    }
    if (m_prd->Call2PriceEnabled())
        m_btnAdd->setText(CallText);
}

void VCShowProduct::prepareAddToCardButton()
{
    m_btnAdd->setVisible(m_prd->showAddBasket());
}

void VCShowProduct::webViewDidFinishLoad()
{
    // Loads that finish before the stack exists are ignored.
    if (!m_webview || !m_linearLayoutView)
        return;
    // Every report (the text, then each picture it names) may change the height; the view
    // and the related products are put into the stack once.
    m_webview->setFixedHeight(m_webview->contentHeight());
    if (m_webviewAppended)
        return;
    m_webviewAppended = true;
    m_webview->show();
    m_linearLayoutView->addView(m_webview);
    appendRelated();
    m_state->loaded();
}

void VCShowProduct::appendRelated()
{
    m_related = new CVShowPRelated(this);
    connect(m_related, &CVShowPRelated::productChosen, this, &VCShowProduct::goRelatedProduct);
    // The 60 px bottom margin leaves room below the last block of the scroll.
    m_linearLayoutView->addView(m_related, QMargins(10, 2, 10, 60));
    m_related->setupList(m_prd->getRelatedIDS());
}

// ---- Blocks ----

void VCShowProduct::goZoomPics(int index)
{
    // With no pictures, no gallery opens and nothing changes.
    if (!m_prd || m_prd->getPicsUrl().isEmpty()) {
        Log::write(QStringLiteral("The product has no pictures to show"));
        return;
    }
    // The tapped index is kept for prepareForSegue to pass as the gallery's start.
    m_startZoom = index;
    performSegue(QStringLiteral("goZoom"));
}

void VCShowProduct::goComments()
{
    performSegue(QStringLiteral("goComments"));
}

void VCShowProduct::goProperties()
{
    if (!m_prd)
        return;
    // A new panel is created for each request, parented to this screen.
    auto *panel = new CVShowPProperties(this);
    connect(panel, &CVShowPProperties::closeRequested, this, &VCShowProduct::hideProperties);
    panel->setup(m_prd->attributes);
    m_dropdownProperties->showFrom(navigationController(), panel);
}

void VCShowProduct::hideProperties()
{
    m_dropdownProperties->hide();
}

void VCShowProduct::goRelatedProduct(const ObjProduct &product)
{
    // Kept for the goMySelf segue, which opens another page of this same screen type for the
    // related product.
    m_selected = product;
    performSegue(QStringLiteral("goMySelf"));
}

// ---- Actions ----

void VCShowProduct::click_add()
{
    if (!m_prd)
        return;
    // With call-to-price, the button opens the configured phone number through a telprompt address
    // instead of touching the basket.
    if (m_prd->Call2PriceEnabled()) {
        const QString tell = json::toText(AppSetting().getCall2PriceTell());
        platform::SystemOpener::open(LInkMaker::escape(QStringLiteral("telprompt:") + tell));
        return;
    }
    // The shop-time check runs only when that module is enabled.
    if (ModulesManager::proShopTimeEnabled() && !SettingShopTime().isValidTime(*m_prd)) {
        Toasts::show(BasketRules::OutOfTimeText);
        return;
    }
    // Every refusal of this button (here and in the basket rules) is the shared toast.
    if (!m_prd->in_stock) {
        Toasts::show(NotInStockText);
        return;
    }
    // Variable products go to the chooser, which adds the chosen variation itself.
    if (m_prd->isVariable()) {
        performSegue(QStringLiteral("goSelectVar"));
        return;
    }
    // A simple product is added with variation id 0. Only on success does the badge update and the
    // basket open.
    if (BasketRules::basketAdd(*m_prd, 0)) {
        updateBasketCountIcon();
        click_basket();
    }
}

void VCShowProduct::click_search()
{
    performSegue(QStringLiteral("goSearch"));
}

void VCShowProduct::click_basket()
{
    if (Navigator *navigator = Navigator::current())
        navigator->openBasket(this);
}

void VCShowProduct::updateBasketCountIcon()
{
    const AppSetting apps;
    // The badge shows the number of entries in the stored basket.
    Helper::setBasketBadge(m_btnBasket, m_btnBasketCount, apps.getBasket().size(),
                           apps.getColor(ColorKey::GeneralActionBarText));
}

void VCShowProduct::prepareForSegue(const QString &identifier,
                                    platform::ViewController *destination, const QVariant &sender)
{
    Q_UNUSED(sender)
    if (!destination)
        return;
    if (identifier == QLatin1String("goMySelf")) {
        auto *page = qobject_cast<VCShowProduct *>(destination);
        if (page && m_selected)
            page->setPrd(*m_selected);
    } else if (identifier == QLatin1String("goComments")) {
        if (auto *comments = qobject_cast<VCComments *>(destination))
            comments->setPid(m_prd ? int(m_prd->id) : 0);
    } else if (identifier == QLatin1String("goZoom")) {
        if (auto *gallery = qobject_cast<VCPicGallery *>(destination)) {
            gallery->setArr_pic(m_prd ? m_prd->getPicsUrl() : QStringList());
            gallery->setStart(m_startZoom);
            gallery->setStr_title(m_prd ? m_prd->title : QString());
        }
    } else if (identifier == QLatin1String("goSelectVar")) {
        auto *chooser = qobject_cast<VCSelectVar *>(destination);
        if (chooser && m_prd)
            chooser->setPrd(*m_prd);
    }
}

bool VCShowProduct::barsHidden() const
{
    // Reports false before the hider exists, that is, before the view loads.
    return m_barHider && m_barHider->barsHidden();
}

platform::LinearLayout *VCShowProduct::linearLayoutView() const
{
    return m_linearLayoutView;
}

platform::HtmlView *VCShowProduct::webview() const
{
    return m_webview;
}

platform::BarButtonItem *VCShowProduct::btn_basket() const
{
    return m_btnBasket;
}

platform::BarButtonItem *VCShowProduct::btn_basket_count() const
{
    return m_btnBasketCount;
}

platform::BarButtonItem *VCShowProduct::btn_search() const
{
    return m_btnSearch;
}
