/*
 * The blog screen: on load it asks for the blog's categories, with the load-state view showing
 * meanwhile. It then builds a tab strip whose first tab is all posts, followed by one tab per
 * filtered category. As the strip's delegate, it makes each tab's post list on request. Tab index
 * i above 0 maps to filtered category i - 1. The filtered array is set as a plain copy of all
 * categories.
 */
#include "VCBlog.h"

#include "VCBlogPostList.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ShopRequest.h>
#include <views/LoadStateView.h>

#include <platform/Storyboard.h>

#include <QVBoxLayout>

VCBlog::VCBlog(QWidget *parent)
    : platform::ViewController(parent)
    , m_layout(new QVBoxLayout(this))
    , m_state(LoadStateView::inLayout(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_state, 1);
}

VCBlog::~VCBlog()
{
    // The strip is a child of the blog and may be deleted later. Clearing its delegate keeps it
    // from calling back into a blog that is being destroyed.
    if (m_tabs)
        m_tabs->setDelegate(nullptr);
}

void VCBlog::viewDidLoad()
{
    requestCats();
    setTitle(m_strTitle);
    // Screens pushed from here go back to the blog with this title.
    setBackBarButtonTitle(QStringLiteral("بازگشت"));
}

void VCBlog::requestCats()
{
    m_state->loading();
    // A reply without "cats" gives the single tab of all posts.
    ShopRequest::get(this, LInkMaker().getBlogCats())
        .expect(ReplyKind::object())
        .send(
            [this](const ShopReply &reply) {
                m_arrAllCats = json::array(json::member(reply.json, QStringLiteral("cats")));
                m_arrFilteredCats = m_arrAllCats;
                reloadCats();
            },
            [this](const ShopFailure &failure) {
                // A retry calls requestCats again, which shows the spinner once more.
                m_state->failed(failure, [this] { requestCats(); });
            });
}

void VCBlog::reloadCats()
{
    QStringList titles{AllPostsTitle};
    for (const QJsonValue &category : std::as_const(m_arrFilteredCats))
        titles.append(json::text(category, QStringLiteral("name")));

    // A strip from an earlier reload is cut off from the delegate and deleted once control returns
    // to the event loop, not at once.
    if (m_tabs) {
        m_tabs->setDelegate(nullptr);
        m_tabs->deleteLater();
    }
    // The first tab's list is made with the strip; it appears with the blog.
    auto *tabs = new platform::TabStrip(titles, this, this);
    tabs->setObjectName(QStringLiteral("tabStrip"));
    const AppSetting apps;
    const QColor accent = apps.getColor(ColorKey::GeneralActionBarBg);
    tabs->setTitleColors(Qt::black, accent);
    tabs->setTitleFonts(apps.getFont(10), apps.getFont(13));
    tabs->setIndicatorColor(accent);
    m_tabs = tabs;
    m_state->loaded();
    m_layout->addWidget(tabs, 1);
    // Only a blog already on screen shows the new strip through a transition. Otherwise the strip
    // appears with the blog.
    if (isAppeared())
        transition(nullptr, tabs, [tabs] { tabs->show(); });
}

platform::ViewController *VCBlog::viewControllerForTab(platform::TabStrip *, int index)
{
    platform::ViewController *made = platform::Storyboard::named(QStringLiteral("Main"))
                                         .instantiate(QStringLiteral("VCBlogPostList"));
    auto *list = qobject_cast<VCBlogPostList *>(made);
    // Anything that is not a post list, including null, is handed back as made, without a
    // category.
    if (!list)
        return made;
    if (index == 0) {
        list->setCat_name(AllPostsTitle);
        // The all-posts tab gets -1 as id, count and parent.
        list->setCat_id(-1);
        list->setCat_count(-1);
        list->setCat_parent(-1);
    } else {
        // Tab 1 takes filtered category 0, and so on.
        const QJsonValue category = json::at(m_arrFilteredCats, index - 1);
        list->setCat_name(json::text(category, QStringLiteral("name")));
        list->setCat_id(json::integer(category, QStringLiteral("term_id")));
        list->setCat_count(json::integer(category, QStringLiteral("count")));
        list->setCat_parent(json::integer(category, QStringLiteral("parent")));
    }
    return list;
}

QList<platform::ViewController *> VCBlog::visibleChildViewControllers() const
{
    // Before the categories arrive, no child counts as visible.
    if (m_tabs)
        return {m_tabs.data()};
    return {};
}
