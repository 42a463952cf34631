#include "VCPostShow.h"

#include "BrowserButton.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ShopRequest.h>
#include <views/HtmlPage.h>
#include <views/LoadStateView.h>

#include <platform/Fonts.h>
#include <platform/ImageView.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/SystemOpener.h>
#include <platform/Kits.h>
#include <platform/WebView.h>
#include <platform/Window.h>

#include <QGridLayout>
#include <QUrl>

namespace {

constexpr int kSideMargin = 10;
constexpr int kPictureHeight = 220;

} // namespace

VCPostShow::VCPostShow(QWidget *parent)
    : platform::ViewController(parent)
    , m_viewContainer(new QWidget(this))
    , m_state(new LoadStateView(m_viewContainer, NotFoundText))
{
    setLayoutDirection(Qt::RightToLeft);
    m_viewContainer->setObjectName(QStringLiteral("view_container"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_viewContainer, 0, 0);
}

VCPostShow::~VCPostShow() = default;

void VCPostShow::viewDidLoad()
{
    setApprance();
    if (!m_post.isEmpty())
        preparePost();
    else
        requestPost();
}

void VCPostShow::setApprance()
{
    m_state->loading();
}

void VCPostShow::requestPost()
{
    m_state->loading();
    ShopRequest::get(this, LInkMaker().getBlogPostByPostID(m_postId))
        .expect(ReplyKind::object({QStringLiteral("post")}))
        .send([this](const ShopReply &reply) { postArrived(reply); },
              [this](const ShopFailure &failure) {
                  m_state->failed(failure, [this] { requestPost(); });
              });
}

void VCPostShow::postArrived(const ShopReply &reply)
{
    const QJsonValue found = json::member(reply.json, QStringLiteral("post"));
    const QJsonArray posts = json::array(found);
    if (posts.size() == 1 && posts.first().isObject()) {
        m_post = posts.first().toObject();
        preparePost();
        return;
    }
    if (found.isArray()) {
        platform::Log::write(
            QStringLiteral("VCPostShow: no post %1 (%2 found)").arg(m_postId).arg(posts.size()));
        m_state->loaded(true);
    } else {
        platform::Log::write(
            QStringLiteral("VCPostShow: the reply for post %1 is not a post").arg(m_postId));
        m_state->failed(ShopFailure{ShopFailure::Reason::WrongKind, reply.status},
                        [this] { requestPost(); });
    }
}

void VCPostShow::preparePost()
{
    if (m_prepared)
        return; // a page builds once per post
    m_prepared = true;

    m_linearLayoutView = new platform::LinearLayout(m_viewContainer);
    m_linearLayoutView->setObjectName(QStringLiteral("linearLayoutView"));
    m_linearLayoutView->setGeometry(m_viewContainer->rect());
    m_linearLayoutView->setBackgroundColor(Qt::white);
    m_linearLayoutView->show();

    const QString title = json::text(m_post, QStringLiteral("Post_title"));
    setTitle(title);
    // The post's own page on the shop's site, for the browser.
    const int id = m_post.contains(QStringLiteral("ID"))
                       ? json::integer(m_post, QStringLiteral("ID"))
                       : m_postId;
    if (id > 0) {
        const QString address = QStringLiteral("%1/?p=%2").arg(LInkMaker().getBaseUrl()).arg(id);
        setRightBarButtonItems({BrowserButton::make([address] { return address; }, this)});
    }

    const int width = bodyWidth();
    const QJsonValue pic = m_post.value(QStringLiteral("Post_pic"));
    if (!pic.isNull() && !json::toText(pic).isEmpty()) {
        m_img = new platform::ImageView;
        m_img->setObjectName(QStringLiteral("img"));
        m_img->setFixedSize(width, kPictureHeight);
        m_img->setContentMode(platform::ImageView::ContentMode::AspectFit);
        m_linearLayoutView->addView(m_img, QMargins(kSideMargin, 0, kSideMargin, 0));
        m_img->setImage(LInkMaker::pictureUrl(json::toText(pic)));
    }

    // The body is measured at its width first and added once it is laid out.
    m_webview = new platform::WebView(m_viewContainer);
    m_webview->setObjectName(QStringLiteral("webview"));
    m_webview->setLinkPolicy(platform::WebView::LinkPolicy::Report);
    m_webview->setScrollingEnabled(false);
    m_webview->setShowsSpinner(false);
    m_webview->setFixedSize(width, 1);
    // Measured while shown (the engine lays out only what is shown), under the page.
    m_webview->lower();
    m_webview->show();
    connect(m_webview, &platform::WebView::loadFinished, this,
            [this](bool ok) { webViewDidFinishLoad(ok); });
    connect(m_webview, &platform::WebView::linkClicked, this,
            [this](const QUrl &url) { linkClicked(url); });
    connect(m_webview, &platform::WebView::contentHeightChanged, this, [this](int height) {
        // Pictures that arrive later make the body taller.
        if (m_bodyAppended && height > 0)
            m_webview->setFixedHeight(height);
        else
            appendBody();
    });
    // The title is text, as on every other screen; only the content is HTML.
    const QString body =
        QStringLiteral("<div><H3>%1</H3>%2<BR><BR><BR><BR><BR><BR></div>")
            .arg(title.toHtmlEscaped(), json::text(m_post, QStringLiteral("Post_content")));
    m_webview->setHtml(prepareHTMLContent(body));
}

QString VCPostShow::prepareHTMLContent(const QString &body)
{
    // The app font by the name of the face it is drawn with here, so that the web engine
    // finds it as the rest of the app does.
    const QString name = AppSetting().getFontName();
    const QStringList faces = platform::Fonts::substitutes(name);
    HtmlPage page;
    page.fontSize = 15;
    page.margin = 10;
    page.width = QStringLiteral("width: auto;");
    page.wrapAnywhere = true;
    return page.page(faces.isEmpty() ? name : faces.first(), body);
}

void VCPostShow::webViewDidFinishLoad(bool ok)
{
    if (!m_webview || m_bodyLoaded)
        return; // added once, however many loads report in
    m_bodyLoaded = true;
    if (!ok) {
        // The body is the post's own text: asking the shop again would not help.
        m_state->failed(m_webview->isAvailable() ? NotShownText : platform::Kits::WebMissingText,
                        {});
        return;
    }
    appendBody();
}

void VCPostShow::appendBody()
{
    // Once the body has loaded and its height is known.
    if (!m_bodyLoaded || m_bodyAppended || m_webview->contentHeight() <= 0)
        return;
    m_bodyAppended = true;
    m_state->loaded();
    m_webview->setFixedHeight(m_webview->contentHeight());
    m_linearLayoutView->addView(m_webview, QMargins(kSideMargin, 0, kSideMargin, 0));
}

int VCPostShow::bodyWidth() const
{
    const int width = m_viewContainer->width() > 2 * kSideMargin ? m_viewContainer->width()
                                                                 : platform::Screen::width();
    return width - 2 * kSideMargin;
}

void VCPostShow::linkClicked(const QUrl &url)
{
    // Links open outside the application (web addresses and phone numbers only).
    platform::SystemOpener::open(url.toString(QUrl::FullyEncoded));
}

void VCPostShow::resizeEvent(QResizeEvent *event)
{
    platform::ViewController::resizeEvent(event);
    if (m_linearLayoutView) {
        m_linearLayoutView->setGeometry(m_viewContainer->rect());
        // The picture and the body follow the width of the page.
        if (m_img)
            m_img->setFixedWidth(bodyWidth());
        if (m_webview)
            m_webview->setFixedWidth(bodyWidth());
    }
}
