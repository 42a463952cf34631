#include "VCBlogPostList.h"

#include "CellBlogPost.h"
#include "LoadFailedView.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ParseData.h>

#include <platform/Log.h>
#include <platform/Spinner.h>

#include <QLabel>
#include <QVBoxLayout>

VCBlogPostList::VCBlogPostList(QWidget *parent)
    : platform::ViewController(parent)
    , m_tableV(new platform::TableView(this))
    , m_loading(new platform::Spinner(this))
    , m_empty(new QLabel(EmptyText, this))
    , m_failed(new LoadFailedView(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_tableV->setObjectName(QStringLiteral("tableV"));
    m_loading->setObjectName(QStringLiteral("loading"));
    m_empty->setObjectName(QStringLiteral("emptyLabel"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableV, 1);
    layout->addWidget(m_empty, 1);
    layout->addWidget(m_failed, 1);
}

VCBlogPostList::~VCBlogPostList()
{
    m_tableV->setDataSource(nullptr);
}

void VCBlogPostList::viewDidLoad()
{
    if (title().isEmpty())
        setTitle(m_catName.isEmpty() ? DefaultTitle : m_catName);
    const AppSetting apps;
    apps.setAllFonts(m_empty, 14);
    m_loading->setColor(apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG")));
    m_loading->setCircleSize(platform::Spinner::DefaultCircleSize);
    m_loading->setStyle(1);
    m_loading->startAnimating();
    m_loading->raise();
    m_tableV->registerCell(CellBlogPost::Identifier, [] { return new CellBlogPost; });
    m_tableV->setDataSource(this);
    m_tableV->hide();
}

void VCBlogPostList::viewDidAppear()
{
    if (m_arrPosts.isEmpty() && !m_inFlight)
        requestPosts();
}

void VCBlogPostList::requestPosts()
{
    const LInkMaker links;
    // 0 and -1 both mean the whole blog.
    const QString address = m_catId == 0 || m_catId == -1
                                ? links.getBlogPost(PostCount, 0)
                                : links.getBlogPostByCat(PostCount, 0, m_catId);
    m_inFlight = true;
    m_failed->hide();
    m_loading->startAnimating();
    auto request = GetData::create();
    request->setGdata_delegate(this);
    request->get(address);
}

void VCBlogPostList::onCompleteData(const QByteArray &data, const std::optional<QString> &str_data)
{
    Q_UNUSED(data)
    m_inFlight = false;
    const QJsonValue posts = json::member(ParseData().toDic(str_data), QStringLiteral("posts"));
    if (!posts.isArray()) {
        platform::Log::write(
            QStringLiteral("VCBlogPostList: the reply for category %1 holds no post list")
                .arg(m_catId));
        failed();
        return;
    }
    m_arrPosts = QJsonArray();
    for (const QJsonValue &post : posts.toArray()) {
        if (post.isObject())
            m_arrPosts.append(post);
    }
    m_tableV->reloadData();
    m_tableV->setVisible(!m_arrPosts.isEmpty());
    m_empty->setVisible(m_arrPosts.isEmpty());
    m_loading->stopAnimating();
}

void VCBlogPostList::onError(int code)
{
    Q_UNUSED(code)
    m_inFlight = false;
    failed();
}

void VCBlogPostList::failed()
{
    m_loading->stopAnimating();
    if (m_arrPosts.isEmpty())
        m_failed->showMessage(FailedText, [this] { requestPosts(); });
}

int VCBlogPostList::numberOfRows(platform::TableView *)
{
    return int(m_arrPosts.size());
}

platform::CollectionViewCell *VCBlogPostList::cellForRow(platform::TableView *view, int row)
{
    auto *cell =
        static_cast<CellBlogPost *>(view->dequeueReusableCell(CellBlogPost::Identifier, row));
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
    if (row < 0 || row >= m_arrPosts.size())
        return;
    m_dicPost = m_arrPosts.at(row).toObject();
    performSegue(QStringLiteral("goShowPost"));
}

void VCBlogPostList::prepareForSegue(const QString &identifier,
                                     platform::ViewController *destination, const QVariant &)
{
    if (destination && identifier == QLatin1String("goShowPost"))
        destination->setProperty("post", QVariant::fromValue(m_dicPost));
}

void VCBlogPostList::resizeEvent(QResizeEvent *event)
{
    platform::ViewController::resizeEvent(event);
    const QSize size = m_loading->sizeHint();
    m_loading->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2,
                           size.width(), size.height());
}
