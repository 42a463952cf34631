#pragma once

#include <core/Navigator.h>

#include <platform/ViewController.h>

#include <QJsonObject>

class LoadStateView;
struct ShopReply;
namespace platform {
class ImageView;
class LinearLayout;
class WebView;
} // namespace platform

// A post of the shop's blog: its picture and its title and body, right to left in the app font,
// on a page that scrolls as a whole. The post is handed over whole (post) or fetched by its id
// (post_id). The body is shown without scripts and wraps within the page however long its
// words; a tapped link opens outside the application, and a bar button opens the post's own page
// on the shop's site in the browser.
// Until the post is shown the spinner turns; a post that cannot be had says why (with a way to
// ask again where asking again can help), and a post the shop does not have says so.
class VCPostShow final : public platform::ViewController, public PostPageInput
{
    Q_OBJECT
    Q_PROPERTY(QJsonObject post READ post WRITE setPost RESET resetPost)
    Q_PROPERTY(int post_id READ post_id WRITE setPost_id)
public:
    static inline const QString NotFoundText = QStringLiteral("این مطلب پیدا نشد.");
    // The post arrived but its body could not be drawn.
    static inline const QString NotShownText = QStringLiteral("متن این مطلب نمایش داده نشد.");

    explicit VCPostShow(QWidget *parent = nullptr);
    ~VCPostShow() override;

    [[nodiscard]] QJsonObject post() const { return m_post; }
    void setPost(const QJsonObject &post) override { m_post = post; }
    void resetPost() override { m_post = QJsonObject(); }
    [[nodiscard]] int post_id() const { return m_postId; }
    void setPost_id(int id) override { m_postId = id; }

    // The page HTML around a body: right to left, the app font at 15, 10-point side margins,
    // on white; nothing wider than the page (a word too long for a line is broken).
    [[nodiscard]] static QString prepareHTMLContent(const QString &body);
    void preparePost();

    [[nodiscard]] platform::LinearLayout *linearLayoutView() const { return m_linearLayoutView; }
    [[nodiscard]] platform::ImageView *img() const { return m_img; }
    [[nodiscard]] platform::WebView *webview() const { return m_webview; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setApprance();
    void requestPost();
    void postArrived(const ShopReply &reply);
    void webViewDidFinishLoad(bool ok);
    void appendBody();
    [[nodiscard]] int bodyWidth() const;
    void linkClicked(const QUrl &url);

    QJsonObject m_post;
    int m_postId = 0;
    bool m_prepared = false;
    bool m_bodyLoaded = false;
    bool m_bodyAppended = false;

    QWidget *m_viewContainer;
    platform::LinearLayout *m_linearLayoutView = nullptr;
    platform::ImageView *m_img = nullptr;
    platform::WebView *m_webview = nullptr;
    LoadStateView *m_state;
};
