/*
 * Serves as the preview build's first screen. From here the owner signs in with an e-mail and app
 * key, picks one of the panel's demo shops, or opens the build's demo shop. Every path ends in
 * prepareURL, which turns the text into a shop address. If the address matches the stored one, the
 * shop opens at once. Otherwise the stored data moves to the new address, its settings are
 * fetched, and "goStart" is performed. The sign-in and settings requests share m_shopLane, so only
 * the newest one is answered. Each shop presented gets one PreviewReturnButton on the window, and
 * clicking it dismisses the shop and removes the button.
 */
#include "VCTest.h"

#include "CellDemoApps.h"
#include "PreviewLook.h"
#include "PreviewReturnButton.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/PrefSetting.h>
#include <core/ShopChange.h>
#include <core/Toasts.h>

#include <views/LoadStateView.h>
#include <views/ViewStyle.h>

#include <platform/BuildSettings.h>
#include <platform/FloatingTextField.h>
#include <platform/KineticScroll.h>
#include <platform/ImageView.h>
#include <platform/Log.h>
#include <platform/ReturnKeys.h>
#include <platform/Spinner.h>
#include <platform/SystemOpener.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using platform::FloatingTextField;

namespace {

const QString kCellDemoApps = QStringLiteral("CellDemoApps");
const QString kTestEmail = QStringLiteral("test_email");
const QString kTestKey = QStringLiteral("test_key");
const QString kBaseUrl = QStringLiteral("base_url");

QString previewBuildSetting(const QString &key)
{
    return json::toText(platform::BuildSettings::current().value(key));
}

} // namespace

VCTest::VCTest(QWidget *parent)
    : platform::ViewController(parent)
{
    // The page reads right to left, so its columns and fields are mirrored.
    setLayoutDirection(Qt::RightToLeft);
    setTitle(QStringLiteral("پیش‌نمایش فروشگاه"));
    previewlook::whitePage(this);
}

VCTest::~VCTest()
{
    // The collection view is a child deleted after this destructor has run, so it is detached
    // first to stop it calling back into this screen.
    if (m_colV)
        m_colV->setDataSource(nullptr);
    // The handle lives on the window, which outlives this screen.
    delete m_return.data();
}

void VCTest::viewDidLoad()
{
    // The widgets must exist before the fonts, cells and demo-shop request below can touch them.
    buildView();
    const AppSetting look;
    look.setAllFonts(this, 12);
    m_lbl1->setFont(look.getFont(12));
    // The heading is set after the 12-point pass over the whole screen, so that pass does not
    // overwrite its bold 17-point face.
    QFont heading = look.getFont(17);
    heading.setBold(true);
    m_lbl1->setFont(heading);

    // The spinner stays still until a sign-in or settings request starts it.
    m_loading->stopAnimating();
    m_loading->setCircleSize(25);
    m_colV->registerCell(kCellDemoApps, [] { return new CellDemoApps; });
    m_colV->setScrollDirection(platform::CollectionView::ScrollDirection::Horizontal);
    // Items have a fixed size with no spacing, so the cells sit side by side, each
    // CellDemoApps::Width wide.
    m_colV->setItemSize({CellDemoApps::Width, CellDemoApps::Height});
    m_colV->setMinimumLineSpacing(0);
    m_colV->setMinimumInteritemSpacing(0);
    m_colV->setDataSource(this);
    // This relies on m_demoAppsState, which buildView made last.
    requestDemoApps();
}

void VCTest::buildView()
{
    // buildPage runs first because it makes the content widget that layOut fills. The build steps
    // before layOut make parentless widgets that layOut places into it.
    QWidget *content = buildPage();
    buildSignIn();
    buildDemoShops();
    buildLinks();
    layOut(content);
    buildDemoAppsState();
}

// The load state of the demo shops' row, over the row once it has its place in the page. The
// panel's demo shops are the preview's own: its green, whatever shop was shown before.
void VCTest::buildDemoAppsState()
{
    // This view covers the demo row and shows NoDemoAppsText when loaded is told the list is
    // empty.
    m_demoAppsState = new LoadStateView(m_colV, NoDemoAppsText);
    m_demoAppsState->setColors(previewlook::Green, Qt::white);
    QPalette white = m_demoAppsState->palette(); // the column's white
    white.setColor(QPalette::Window, Qt::white);
    m_demoAppsState->setPalette(white);
}

// The page scrolls as a phone page: no bars, dragged with momentum.
QWidget *VCTest::buildPage()
{
    auto *scroll = new QScrollArea(this);
    // The content takes the viewport's width, and with no horizontal bar the labels wrap within
    // it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    platform::KineticScroll::enable(scroll->viewport());
    // The widget is made without a parent; setWidget hands it to the scroll area.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("previewContent"));
    previewlook::whitePage(content);
    scroll->setWidget(content);
    // The scroll area fills the whole screen with no margin.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return content;
}

// The owner's sign-in: e-mail, app key and the button that shows the shop.
void VCTest::buildSignIn()
{
    m_lbl1 = new QLabel(QStringLiteral("اپلیکیشن فروشگاه خود را پیش از ساخت ببینید"));
    m_lbl1->setObjectName(QStringLiteral("lbl_1"));
    m_lbl1->setWordWrap(true);
    m_lbl1->setAlignment(Qt::AlignCenter);
    ViewStyle::setTextColor(m_lbl1, QColor(0x21, 0x21, 0x21));
    m_lblIntro =
        new QLabel(QStringLiteral("با ایمیل و کلید اپ حساب خود در پنل وارد شوید تا فروشگاهتان "
                                  "همان‌طور که مشتریان "
                                  "می‌بینند نشان داده شود."));
    m_lblIntro->setWordWrap(true);
    m_lblIntro->setAlignment(Qt::AlignCenter);
    ViewStyle::setTextColor(m_lblIntro, QColor(0x61, 0x61, 0x61));

    // Both fields share this styling and differ only in placeholder and input kind.
    const auto styleField = [](FloatingTextField *field, const QString &placeholder,
                               FloatingTextField::InputKind kind) {
        field->setTintColor(previewlook::Green);
        field->setTextColor(QColor(0x21, 0x21, 0x21));
        field->setPlaceholderColor(QColor(0x61, 0x61, 0x61));
        field->setAnimated(true);
        field->setPlaceholderText(placeholder);
        field->setPlaceholderFont(AppSetting().getFont(12));
        field->setInputKind(kind);
    };
    m_txtEmail = new FloatingTextField;
    m_txtEmail->setObjectName(QStringLiteral("txt_email"));
    styleField(m_txtEmail, QStringLiteral("ایمیل"), FloatingTextField::InputKind::Email);
    m_txtAppkey = new FloatingTextField;
    m_txtAppkey->setObjectName(QStringLiteral("txt_appkey"));
    styleField(m_txtAppkey, QStringLiteral("کلید اپ"), FloatingTextField::InputKind::Number);
    // The lambda given here runs clickTest, the same path as the button.
    platform::chainReturnKeys({m_txtEmail, m_txtAppkey}, [this] { clickTest(); });

    m_btnTest = previewlook::button(QStringLiteral("btnTest"),
                                    QStringLiteral("ورود و نمایش فروشگاه"), true);
    connect(m_btnTest, &QPushButton::clicked, this, [this] { clickTest(); });
    m_loading = new platform::Spinner;
    m_loading->setObjectName(QStringLiteral("loading"));
}

// The panel's demo shops, in a row.
void VCTest::buildDemoShops()
{
    m_lbl2 = new QLabel(
        QStringLiteral("یا یکی از فروشگاه‌های نمونه را ببینید"));
    m_lbl2->setObjectName(QStringLiteral("lbl_2"));
    m_lbl2->setAlignment(Qt::AlignCenter);
    ViewStyle::setTextColor(m_lbl2, QColor(0x42, 0x42, 0x42));
    m_colV = new platform::CollectionView;
    m_colV->setObjectName(QStringLiteral("colV"));
    // The row's height is one cell's height, so the row shows one line of shops.
    m_colV->setFixedHeight(CellDemoApps::Height);
}

// The other ways on: a demo shop, the module switches, the maker's site and help.
void VCTest::buildLinks()
{
    m_btnDemo =
        previewlook::button(QStringLiteral("btnDemo"), QStringLiteral("فروشگاه نمونه"), false);
    connect(m_btnDemo, &QPushButton::clicked, this, [this] { clickDemo(); });
    m_btnModules = previewlook::button(QStringLiteral("btnModules"),
                                       QStringLiteral("ماژول‌های فعال"), false);
    connect(m_btnModules, &QPushButton::clicked, this, [this] { clickModules(); });
    m_btnSite = previewlook::button(QStringLiteral("btnSite"),
                                    QStringLiteral("وب‌سایت ما"), false);
    connect(m_btnSite, &QPushButton::clicked, this, [this] { clickSite(); });
    m_btnHelp = previewlook::button(QStringLiteral("btnHelp"), QStringLiteral("راهنما"), false);
    connect(m_btnHelp, &QPushButton::clicked, this, [this] { clickHelp(); });
}

void VCTest::layOut(QWidget *content)
{
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 32, 24, 24);
    column->setSpacing(12);
    column->addWidget(m_lbl1);
    column->addWidget(m_lblIntro);
    column->addSpacing(8);
    column->addWidget(m_txtEmail);
    column->addWidget(m_txtAppkey);
    column->addWidget(m_btnTest);
    column->addWidget(m_loading, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(m_lbl2);
    column->addWidget(m_colV);
    column->addWidget(m_btnDemo);
    column->addWidget(m_btnModules);
    auto *links = new QHBoxLayout;
    links->setSpacing(12);
    links->addWidget(m_btnSite);
    links->addWidget(m_btnHelp);
    column->addLayout(links);
    // The stretch keeps the column at the top when the page is taller than its content.
    column->addStretch(1);
}

void VCTest::viewDidAppear()
{
    const PrefSetting prefs;
    const QString email = prefs.ReadText(kTestEmail);
    // A read that gives kNotAvailable leaves the field as it is. This runs on each appearance, so
    // the stored pair comes back after a shop is dismissed.
    if (email != kNotAvailable)
        m_txtEmail->setText(email);
    const QString key = prefs.ReadText(kTestKey);
    if (key != kNotAvailable)
        m_txtAppkey->setText(key);
}

void VCTest::mousePressEvent(QMouseEvent *event)
{
    // A tap outside the fields ends editing, then the event goes on to the base class.
    hideKB();
    platform::ViewController::mousePressEvent(event);
}

void VCTest::hideKB()
{
    FloatingTextField::endEditing(this);
}

// ---- Demo shops ----

void VCTest::requestDemoApps()
{
    m_demoAppsState->loading();
    m_demoAppsLink = LInkMaker().getDemoApps();
    // Only an object with an "ios_demo" member counts as a reply.
    ShopRequest::get(this, m_demoAppsLink)
        .expect(ReplyKind::object({QStringLiteral("ios_demo")}))
        .send([this](const ShopReply &reply) { demoAppsReplied(reply.json); },
              [this](const ShopFailure &failure) {
                  // The retry calls this method again, which shows the loading state anew.
                  m_demoAppsState->failed(failure, [this] { requestDemoApps(); });
              });
}

void VCTest::demoAppsReplied(const QJsonValue &reply)
{
    // The list is rebuilt from scratch, keeping object entries only. For example, ["ios_demo":
    // [{…}, "x", {…}]] gives two shops.
    m_demoApps = {};
    for (const QJsonValue &entry : json::array(json::member(reply, QStringLiteral("ios_demo")))) {
        if (entry.isObject())
            m_demoApps.append(entry);
    }
    m_colV->reloadData();
    // loaded(true) shows NoDemoAppsText over the empty row.
    m_demoAppsState->loaded(m_demoApps.isEmpty());
}

int VCTest::numberOfItems(platform::CollectionView *view)
{
    Q_UNUSED(view)
    return int(m_demoApps.size());
}

platform::CollectionViewCell *VCTest::cellForItem(platform::CollectionView *view, int index)
{
    // When no cell can be had, the item gets none.
    auto *cell = view->dequeue<CellDemoApps>(kCellDemoApps, index);
    if (!cell)
        return nullptr;
    const QJsonValue entry = json::at(m_demoApps, index);
    cell->lbl()->setText(json::text(entry, QStringLiteral("name")));
    cell->img()->setImage(LInkMaker::pictureUrl(json::text(entry, QStringLiteral("pic"))));
    return cell;
}

void VCTest::didSelectItem(platform::CollectionView *view, int index)
{
    Q_UNUSED(view)
    const QJsonValue entry = json::at(m_demoApps, index);
    // A demo shop signs in with its own pair; the form and the stored pair stay as they are.
    signIn(json::text(entry, QStringLiteral("email")), json::text(entry, QStringLiteral("key")));
}

// ---- Sign-in ----

void VCTest::clickTest()
{
    hideKB();
    const QString email = m_txtEmail->text().trimmed();
    const QString key = m_txtAppkey->text().trimmed();
    // If either field is empty after trimming, the method shows a notice and returns, storing and
    // sending nothing.
    if (email.isEmpty() || key.isEmpty()) {
        Toasts::show(MissingFieldsText, ToastKind::Preview);
        return;
    }
    PrefSetting prefs;
    // The pair is stored before the request, so it refills the form even if the sign-in then
    // fails.
    prefs.WriteKey(kTestKey, key);
    prefs.WriteKey(kTestEmail, email);
    signIn(email, key);
}

void VCTest::signIn(const QString &email, const QString &appKey)
{
    m_loading->startAnimating();
    const LInkMaker links;
    // Using m_shopLane means a new sign-in replaces any earlier sign-in or settings request still
    // pending.
    ShopRequest::post(this, links.getTestUrl(), links.getTestParms(email, appKey))
        .expect(ReplyKind::object())
        .newestOnly(m_shopLane)
        .send([this](const ShopReply &reply) { signInReplied(reply.json); },
              [this](const ShopFailure &) { m_loading->stopAnimating(); });
}

void VCTest::signInReplied(const QJsonValue &reply)
{
    m_loading->stopAnimating();
    const QString url = json::text(reply, QStringLiteral("url"));
    // A reply without "url" has failed. Its own "error" text is shown when present, and
    // SignInFailedText otherwise.
    if (url.isEmpty()) {
        const QString error = json::text(reply, QStringLiteral("error")).trimmed();
        Toasts::show(error.isEmpty() ? SignInFailedText : error, ToastKind::Preview);
        return;
    }
    prepareURL(url);
}

void VCTest::clickDemo()
{
    hideKB();
    // The demo shop's address comes from the build's settings and goes through the same checks as
    // a signed-in one.
    prepareURL(previewBuildSetting(DemoShopSetting));
}

void VCTest::prepareURL(const QString &text)
{
    const QString address = ShopChange::shopAddress(text);
    // shopAddress gives empty text for anything that is not a shop address. Nothing is stored or
    // sent then.
    if (address.isEmpty()) {
        platform::Log::write(QStringLiteral("Not a shop address: %1").arg(text));
        Toasts::show(BadAddressText, ToastKind::Preview);
        return;
    }
    // When the shop is already the stored one, its stored settings are used, so no new request is
    // sent.
    if (address == PrefSetting().ReadText(kBaseUrl)) {
        m_shopLane.cancel(); // a settings request still on its way no longer counts
        m_loading->stopAnimating();
        goStart();
        Toasts::show(PreparingText, ToastKind::Preview, Toasts::LongMs);
        return;
    }
    // The previous shop's basket, settings and login go in the same write as the new address.
    ShopChange::moveTo({{kBaseUrl, address}});
    // The link must be built after moveTo, so that it points at the new address.
    m_settingLink = LInkMaker().getSetting(); // on the new address
    m_loading->startAnimating();
    // A reply that is no settings document fails like a lost connection: the owner stays here
    // and can ask again.
    ShopRequest::get(this, m_settingLink)
        .expect(AppSetting::settingsReplyKind())
        .newestOnly(m_shopLane)
        .send(
            [this](const ShopReply &reply) {
                m_loading->stopAnimating();
                // The document is stored before goStart, so the shop that opens is built from it.
                AppSetting().UpdateSetting(reply.text, reply.json);
                goStart();
            },
            [this](const ShopFailure &) { m_loading->stopAnimating(); });
    // The notice shows while the request is still pending.
    Toasts::show(LoadingSettingsText, ToastKind::Preview, Toasts::LongMs);
}

void VCTest::goStart()
{
    if (presentedViewController())
        return; // a shop is shown already
    performSegue(QStringLiteral("goStart"));
    // If the segue presented nothing, or a handle already exists, no second handle is made.
    if (!presentedViewController() || m_return)
        return;
    m_return = new PreviewReturnButton(this);
    // The handle is made once per presentation and lives on the preview screen's window.
    connect(m_return, &QToolButton::clicked, this, [this] { returnToPreview(); });
}

void VCTest::returnToPreview()
{
    if (m_return)
        m_return->deleteLater();
    // Clearing the pointer lets the next goStart make a fresh handle.
    m_return = nullptr;
    if (presentedViewController())
        dismissViewController();
}

// ---- Links ----

void VCTest::clickModules()
{
    hideKB();
    // The module switches have their own screen, reached by the "goModules" segue.
    performSegue(QStringLiteral("goModules"));
}

void VCTest::clickSite()
{
    hideKB();
    // The address comes from the build's settings and opens outside the application.
    platform::SystemOpener::open(previewBuildSetting(MakerSiteSetting));
}

void VCTest::clickHelp()
{
    hideKB();
    platform::SystemOpener::open(previewBuildSetting(MakerHelpSetting));
}
