#include "VCBlog.h"

#include "LoadFailedView.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ParseData.h>

#include <platform/Log.h>
#include <platform/Spinner.h>
#include <platform/Storyboard.h>

#include <QVBoxLayout>

VCBlog::VCBlog(QWidget *parent)
    : platform::ViewController(parent)
    , m_layout(new QVBoxLayout(this))
    , m_loading(new platform::Spinner(this))
    , m_failed(new LoadFailedView(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_loading->setObjectName(QStringLiteral("loading"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_failed);
}

VCBlog::~VCBlog()
{
    if (m_tabs)
        m_tabs->setDelegate(nullptr);
}

void VCBlog::viewDidLoad()
{
    requestCats();
    setTitle(m_strTitle);
    // Screens pushed from here go back to the blog with this title.
    setBackBarButtonTitle(QStringLiteral("بازگشت"));
    m_loading->setColor(AppSetting().getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG")));
    m_loading->setCircleSize(platform::Spinner::DefaultCircleSize);
    m_loading->startAnimating();
    m_loading->raise();
}

void VCBlog::requestCats()
{
    m_failed->hide();
    m_loading->startAnimating();
    auto request = GetData::create();
    request->setGdata_delegate(this);
    request->get(LInkMaker().getBlogCats());
}

void VCBlog::onCompleteData(const QByteArray &data, const std::optional<QString> &str_data)
{
    Q_UNUSED(data)
    const QJsonValue reply = ParseData().toDic(str_data);
    if (!reply.isObject()) {
        platform::Log::write(QStringLiteral("VCBlog: the categories reply is not a document"));
        failed();
        return;
    }
    // Without a category list there is only the tab of all posts.
    m_arrAllCats = json::array(json::member(reply, QStringLiteral("cats")));
    m_arrFilteredCats = m_arrAllCats;
    reloadCats();
}

void VCBlog::onError(int code)
{
    Q_UNUSED(code)
    failed();
}

void VCBlog::failed()
{
    m_loading->stopAnimating();
    if (!m_tabs)
        m_failed->showMessage(FailedText, [this] { requestCats(); });
}

void VCBlog::reloadCats()
{
    QStringList titles{AllPostsTitle};
    for (const QJsonValue &category : std::as_const(m_arrFilteredCats))
        titles.append(json::text(category, QStringLiteral("name")));

    if (m_tabs) {
        m_tabs->setDelegate(nullptr);
        m_tabs->deleteLater();
    }
    // The first tab's list is made with the strip; it appears with the blog.
    auto *tabs = new platform::TabStrip(titles, this, this);
    tabs->setObjectName(QStringLiteral("tabStrip"));
    const AppSetting apps;
    const QColor accent = apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG"));
    tabs->setTitleColors(Qt::black, accent);
    tabs->setTitleFonts(apps.getFont(10), apps.getFont(13));
    tabs->setIndicatorColor(accent);
    m_tabs = tabs;
    m_failed->hide();
    m_layout->addWidget(tabs, 1);
    if (isAppeared())
        transition(nullptr, tabs, [tabs] { tabs->show(); });
    m_loading->stopAnimating();
}

platform::ViewController *VCBlog::viewControllerForTab(platform::TabStrip *, int index)
{
    platform::ViewController *list = platform::Storyboard::named(QStringLiteral("Main"))
                                         .instantiate(QStringLiteral("VCBlogPostList"));
    if (!list)
        return nullptr;
    if (index == 0) {
        list->setProperty("cat_name", AllPostsTitle);
        list->setProperty("cat_id", -1);
        list->setProperty("cat_count", -1);
        list->setProperty("cat_parent", -1);
    } else {
        const QJsonValue category = json::at(m_arrFilteredCats, index - 1);
        list->setProperty("cat_name", json::text(category, QStringLiteral("name")));
        list->setProperty("cat_id", json::integer(category, QStringLiteral("term_id")));
        list->setProperty("cat_count", json::integer(category, QStringLiteral("count")));
        list->setProperty("cat_parent", json::integer(category, QStringLiteral("parent")));
    }
    return list;
}

QList<platform::ViewController *> VCBlog::visibleChildViewControllers() const
{
    if (m_tabs)
        return {m_tabs.data()};
    return {};
}

void VCBlog::resizeEvent(QResizeEvent *event)
{
    platform::ViewController::resizeEvent(event);
    const QSize size = m_loading->sizeHint();
    m_loading->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2,
                           size.width(), size.height());
}
