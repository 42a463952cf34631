#pragma once

#include <core/GetData.h>

#include <platform/TabStrip.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QPointer>

class LoadFailedView;
class QVBoxLayout;
namespace platform {
class Spinner;
} // namespace platform

// The shop's blog: a tab for all posts and one per blog category, each a post list. The
// categories are asked for once, when the screen loads; until they arrive a spinner turns, and
// when they cannot be had the screen says so and offers to ask again.
class VCBlog final : public platform::ViewController,
                     public GetDataDelegate,
                     public platform::TabStripDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString str_title READ str_title WRITE setStr_title)
public:
    static inline const QString AllPostsTitle = QStringLiteral("همه مطالب");
    static inline const QString FailedText = QStringLiteral("دسته‌های وبلاگ دریافت نشد. اتصال "
                                                            "اینترنت را بررسی کنید.");

    explicit VCBlog(QWidget *parent = nullptr);
    ~VCBlog() override;

    [[nodiscard]] QString str_title() const { return m_strTitle; }
    void setStr_title(const QString &title) { m_strTitle = title; }

    // Builds the tabs from the categories that arrived.
    void reloadCats();

    [[nodiscard]] const QJsonArray &arr_all_cats() const { return m_arrAllCats; }
    [[nodiscard]] const QJsonArray &arr_filtered_cats() const { return m_arrFilteredCats; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    // The tabs, once the categories have arrived.
    [[nodiscard]] platform::TabStrip *tabStrip() const { return m_tabs; }
    [[nodiscard]] LoadFailedView *failedView() const { return m_failed; }

    // GetDataDelegate
    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override;
    void onError(int code) override;

    // TabStripDelegate
    platform::ViewController *viewControllerForTab(platform::TabStrip *strip, int index) override;

protected:
    void viewDidLoad() override;
    [[nodiscard]] QList<platform::ViewController *> visibleChildViewControllers() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void requestCats();
    void failed();

    QString m_strTitle;
    QJsonArray m_arrAllCats;
    QJsonArray m_arrFilteredCats;
    QVBoxLayout *m_layout = nullptr;
    platform::Spinner *m_loading = nullptr;
    LoadFailedView *m_failed = nullptr;
    QPointer<platform::TabStrip> m_tabs;
};
