/*
 * One list of blog posts: rows come from m_arrPosts, each filled into a CellBlogPost. The posts
 * are asked for through blogposts::request on m_postsLane, with the load-state view over the
 * table. A tap stores the post and performs the "goShowPost" segue, and prepareForSegue hands that
 * post to a destination that takes PostPageInput.
 */
#include "VCBlogPostList.h"

#include "BlogPosts.h"
#include "CellBlogPost.h"

#include <core/Json.h>
#include <core/Navigator.h>
#include <views/LoadStateView.h>

#include <QVBoxLayout>

VCBlogPostList::VCBlogPostList(QWidget *parent)
    : platform::ViewController(parent)
    , m_tableV(new platform::TableView(this))
    , m_state(new LoadStateView(m_tableV, EmptyText))
{
    setLayoutDirection(Qt::RightToLeft);
    m_tableV->setObjectName(QStringLiteral("tableV"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableV, 1);
}

VCBlogPostList::~VCBlogPostList()
{
    // Clearing the data source keeps the table from asking a destroyed list for rows.
    m_tableV->setDataSource(nullptr);
}

void VCBlogPostList::viewDidLoad()
{
    // A title set before loading is kept.
    if (title().isEmpty())
        setTitle(m_catName.isEmpty() ? DefaultTitle : m_catName);
    m_tableV->registerCell(CellBlogPost::Identifier, [] { return new CellBlogPost; });
    m_tableV->setDataSource(this);
    // The spinner shows from load on; the request waits until the list appears.
    m_state->loading();
}

void VCBlogPostList::viewDidAppear()
{
    // A list with posts is not asked again, and neither is a request still in flight. An empty
    // category is asked again each time it appears.
    if (m_arrPosts.isEmpty() && !m_postsLane.busy())
        requestPosts();
}

void VCBlogPostList::requestPosts()
{
    m_state->loading();
    blogposts::request(
        this, m_postsLane, m_catId, PostCount,
        [this](const QJsonArray &posts) {
            m_arrPosts = posts;
            m_tableV->reloadData();
            // The view is told whether the list is empty, which decides between the rows and the
            // empty text.
            m_state->loaded(m_arrPosts.isEmpty());
        },
        [this](const ShopFailure &failure) {
            m_state->failed(failure, [this] { requestPosts(); });
        });
}

int VCBlogPostList::numberOfRows(platform::TableView *)
{
    return int(m_arrPosts.size());
}

platform::CollectionViewCell *VCBlogPostList::cellForRow(platform::TableView *view, int row)
{
    auto *cell = view->dequeue<CellBlogPost>(CellBlogPost::Identifier, row);
    // A null cell from dequeue is returned as it is.
    if (cell)
        cell->fill(json::object(json::at(m_arrPosts, row)));
    return cell;
}

int VCBlogPostList::heightForRow(platform::TableView *, int)
{
    return CellBlogPost::RowHeight;
}

void VCBlogPostList::didSelectRow(platform::TableView *, int row)
{
    // A row outside the posts is passed over.
    if (row < 0 || row >= m_arrPosts.size())
        return;
    m_dicPost = m_arrPosts.at(row).toObject();
    performSegue(QStringLiteral("goShowPost"));
}

void VCBlogPostList::prepareForSegue(const QString &identifier,
                                     platform::ViewController *destination, const QVariant &)
{
    // Any other destination or segue is left as it is.
    auto *post = dynamic_cast<PostPageInput *>(destination);
    if (post && identifier == QLatin1String("goShowPost"))
        post->setPost(m_dicPost);
}
