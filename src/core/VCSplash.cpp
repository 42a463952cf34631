#include "VCSplash.h"

#include "AppSetting.h"
#include "BuildInfo.h"
#include "Json.h"
#include "LInkMaker.h"
#include "ModulesManager.h"
#include "MultiSiteSetting.h"
#include "SettingShopTime.h"

#include <platform/Application.h>
#include <platform/ImageView.h>
#include <platform/Log.h>
#include <platform/NotificationCenter.h>
#include <platform/Spinner.h>

#include <QUrl>
#include <QVBoxLayout>

VCSplash::VCSplash(QWidget *parent)
    : platform::ViewController(parent)
{
    m_imgSplash = new platform::ImageView(this);
    m_imgSplash->setContentMode(platform::ImageView::ContentMode::AspectFill);
    m_loading = new platform::Spinner(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_imgSplash, 1);
    m_loading->raise();
}

VCSplash::~VCSplash() = default;

void VCSplash::viewDidLoad()
{
    // The observer stays for as long as this screen exists.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Application::DidBecomeActiveNotification,
        [this](const platform::Notification &) { becomeAlive(); });
    // A preview build shows this screen while the application is already active.
    if (buildinfo::isPreviewBuild())
        becomeAlive();
}

void VCSplash::becomeAlive()
{
    platform::Log::write(QStringLiteral("i am alive splash"));
    Prepare();
}

void VCSplash::Prepare()
{
    apps = std::make_unique<AppSetting>();
    // The request of an earlier preparation still runs; its reply must not reach this screen.
    if (gData)
        gData->setGdata_delegate(static_cast<GetDataDelegate *>(nullptr));
    gData = GetData::create();
    gData->setGdata_delegate(this);

    QString picture;
    if (ModulesManager::multiSiteEnabled()) {
        m_loading->startAnimating();
        MultiSiteSetting multiSite;
        m_settingLink = multiSite.getMainDomainSettingURL();
        gData->get(m_settingLink);
        picture = json::toText(multiSite.getValueMainDomain(QStringLiteral("URL_SPLASH_PIC")));
    } else {
        update_setting();
        picture = apps->getValueText(QStringLiteral("URL_SPLASH_PIC"));
    }
    showSplashPicture(picture);

    m_loading->setStyle(1);
    m_loading->setColor(apps->getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG")));
}

void VCSplash::showSplashPicture(const QString &address)
{
    // The placeholder stays until the picture arrives, and when the address is not a picture.
    m_imgSplash->setImage(LInkMaker::pictureUrl(address));
}

void VCSplash::update_setting()
{
    m_loading->startAnimating();
    m_settingLink = LInkMaker().getSetting();
    gData->get(m_settingLink);
    // The module documents are fetched by their own stores when their modules are on; their
    // results never reach this screen. (The order and registration form documents join here
    // with their forms.)
    if (ModulesManager::proShopTimeEnabled())
        SettingShopTime::update();
}

void VCSplash::onCompleteData(const QByteArray &data, const std::optional<QString> &str_data)
{
    Q_UNUSED(data)
    if (!gData || gData->URL() != m_settingLink)
        return; // a reply of an earlier preparation
    const QString text = str_data.value_or(QString());
    if (ModulesManager::multiSiteEnabled()) {
        MultiSiteSetting().UpdateMainDomainSetting(text);
        m_loading->stopAnimating();
        performSegue(QStringLiteral("goSubDomain"));
        return;
    }
    apps->UpdateSetting(text);
    afterUpdateSetting();
}

void VCSplash::onError(int code)
{
    Q_UNUSED(code)
    m_loading->stopAnimating();
}

void VCSplash::afterUpdateSetting()
{
    m_loading->stopAnimating();
    switch (json::toInt(apps->getValue(QStringLiteral("NAVIGATION_BUTTON")))) {
    case 0:
        performSegue(QStringLiteral("goMainPage"));
        break;
    case 1:
        performSegue(QStringLiteral("goTabedMain"));
        break;
    default:
        break; // any other value: the screen stays
    }
}
