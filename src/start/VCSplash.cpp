#include "VCSplash.h"

#include <core/AppSetting.h>
#include <core/BuildInfo.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/Look.h>
#include <core/ModuleDocuments.h>
#include <core/ModulesManager.h>
#include <core/MultiSiteSetting.h>

#include <views/LoadStateView.h>

#include <platform/Application.h>
#include <platform/Fonts.h>
#include <platform/ImageView.h>
#include <platform/Log.h>
#include <platform/NotificationCenter.h>
#include <platform/Spinner.h>

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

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

    // Shown only while the start cannot go on: no settings stored and the shop not reached.
    // Its colours are its own, since there is no settings document to take them from.
    m_unreachable = new LoadStateView(m_imgSplash);
    m_unreachable->setColors(QColor(0x15, 0x65, 0xc0), Qt::white);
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
    m_unreachable->loaded();
    apps = std::make_unique<AppSetting>();

    QString picture;
    if (ModulesManager::multiSiteEnabled()) {
        m_loading->startAnimating();
        MultiSiteSetting multiSite;
        requestSettings(multiSite.getMainDomainSettingURL());
        picture = json::toText(multiSite.getValueMainDomain(QStringLiteral("URL_SPLASH_PIC")));
    } else {
        update_setting();
        picture = apps->getValueText(QStringLiteral("URL_SPLASH_PIC"));
    }
    showSplashPicture(picture);

    m_loading->setStyle(1);
    m_loading->setColor(apps->getColor(ColorKey::GeneralActionBarBg));
}

void VCSplash::showSplashPicture(const QString &address)
{
    // The placeholder stays until the picture arrives, and when the address is not a picture.
    m_imgSplash->setImage(LInkMaker::pictureUrl(address));
}

void VCSplash::update_setting()
{
    m_loading->startAnimating();
    requestSettings(LInkMaker().getSetting());
    // The module documents are fetched by their own stores when their modules are on; their
    // results never reach this screen.
    ModuleDocuments::update();
}

void VCSplash::requestSettings(const QString &url)
{
    m_settingLink = url;
    // Only a settings document is stored; anything else is a failure like a lost connection
    // (the request shows its notice) and the start goes on with the stored document.
    ShopRequest::get(this, url)
        .expect(AppSetting::settingsReplyKind())
        .newestOnly(m_settingsLane)
        .send(
            [this](const ShopReply &reply) {
                m_failure.reset();
                settingsReplied(reply);
            },
            [this](const ShopFailure &failure) {
                m_failure = failure;
                moveOnByStoredDocument();
            });
}

void VCSplash::settingsReplied(const ShopReply &reply)
{
    if (ModulesManager::multiSiteEnabled()) {
        MultiSiteSetting().UpdateMainDomainSetting(reply.text, reply.json);
        moveOnByStoredDocument();
        return;
    }
    // The request has parsed the reply already (checking its kind).
    apps->UpdateSetting(reply.text, reply.json);
    // The main page is built on the next turn of the event loop: storing the document and
    // building the page are two short stalls rather than one long one.
    QMetaObject::invokeMethod(
        this, [this] { afterUpdateSetting(); }, Qt::QueuedConnection);
}

void VCSplash::moveOnByStoredDocument()
{
    if (ModulesManager::multiSiteEnabled()) {
        m_loading->stopAnimating();
        if (MultiSiteSetting().hasMainDomainDocument())
            moveOn(QStringLiteral("goSubDomain"));
        else
            showUnreachable();
        return;
    }
    afterUpdateSetting();
}

void VCSplash::afterUpdateSetting()
{
    m_loading->stopAnimating();
    // A reply that was not stored leaves the stored document in force; without one there is
    // nothing to build the shop from.
    if (!apps->hasDocument()) {
        showUnreachable();
        return;
    }
    // The face of the document, before the main page measures its first texts in it.
    platform::Fonts::setAppFontName(Look::getSelectedFont());
    const QString segue = apps->mainPageSegue();
    if (!segue.isEmpty())
        moveOn(segue); // any other value: the screen stays
}

void VCSplash::moveOn(const QString &segue)
{
    if (presentedViewController())
        return; // the main page (or the sub-site chooser) is shown already
    performSegue(segue);
}

QString VCSplash::failureText(const ShopFailure &failure)
{
    switch (failure.reason) {
    case ShopFailure::Reason::NoConnection:
        break;
    case ShopFailure::Reason::ServerError:
        return QStringLiteral("فروشگاه با خطا پاسخ داد (کد %1)\n"
                              "مشکل از سوی فروشگاه است؛ کمی بعد دوباره تلاش کنید.")
            .arg(failure.status);
    case ShopFailure::Reason::WrongKind:
        return ShopFailure::WrongKindText +
               QStringLiteral("\nفروشگاه به جای تنظیمات پاسخ دیگری فرستاد؛ "
                              "کمی بعد دوباره تلاش کنید.");
    case ShopFailure::Reason::Untrusted:
        return ShopFailure::UntrustedText +
               QStringLiteral("\nارتباط امن برقرار نشد؛ تاریخ و ساعت دستگاه را بررسی کنید "
                              "یا با فروشگاه تماس بگیرید.");
    }
    return UnreachableText + u'\n' + UnreachableHint;
}

void VCSplash::showUnreachable()
{
    platform::Log::write(
        QStringLiteral("No settings document could be fetched and none is stored"));
    // A reply that arrived but was no usable document counts as unreadable.
    const ShopFailure failure = m_failure.value_or(ShopFailure{ShopFailure::Reason::WrongKind, 0});
    m_unreachable->failed(failureText(failure), [this] { Prepare(); });
}
