#pragma once

#include <core/GetData.h>

#include <platform/TableView.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QJsonObject>

class LoadFailedView;
class QLabel;
namespace platform {
class Spinner;
} // namespace platform

// The posts of one blog category (cat_id), or of the whole blog (cat_id 0 or -1), newest first,
// one row each; a tap opens the post. The posts are asked for each time the list appears while
// it holds none. A list that could not be had says so and offers to ask again; a category
// without posts says that.
class VCBlogPostList final : public platform::ViewController,
                             public GetDataDelegate,
                             public platform::TableViewDataSource
{
    Q_OBJECT
    Q_PROPERTY(int cat_id READ cat_id WRITE setCat_id)
    Q_PROPERTY(QString cat_name READ cat_name WRITE setCat_name)
    Q_PROPERTY(int cat_count READ cat_count WRITE setCat_count)
    Q_PROPERTY(int cat_parent READ cat_parent WRITE setCat_parent)
public:
    static constexpr int PostCount = 1000;
    static inline const QString DefaultTitle = QStringLiteral("مطالب وبلاگ");
    static inline const QString EmptyText =
        QStringLiteral("هنوز مطلبی در این دسته منتشر نشده است.");
    static inline const QString FailedText =
        QStringLiteral("مطالب دریافت نشد. اتصال اینترنت را بررسی کنید.");

    explicit VCBlogPostList(QWidget *parent = nullptr);
    ~VCBlogPostList() override;

    [[nodiscard]] int cat_id() const { return m_catId; }
    void setCat_id(int id) { m_catId = id; }
    [[nodiscard]] QString cat_name() const { return m_catName; }
    void setCat_name(const QString &name) { m_catName = name; }
    [[nodiscard]] int cat_count() const { return m_catCount; }
    void setCat_count(int count) { m_catCount = count; }
    [[nodiscard]] int cat_parent() const { return m_catParent; }
    void setCat_parent(int parent) { m_catParent = parent; }

    [[nodiscard]] const QJsonArray &arr_posts() const { return m_arrPosts; }
    [[nodiscard]] QJsonObject dic_post() const { return m_dicPost; }
    [[nodiscard]] platform::TableView *tableV() const { return m_tableV; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    [[nodiscard]] QLabel *emptyLabel() const { return m_empty; }
    [[nodiscard]] LoadFailedView *failedView() const { return m_failed; }

    // GetDataDelegate
    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override;
    void onError(int code) override;

    // TableViewDataSource
    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;
    void didSelectRow(platform::TableView *view, int row) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void prepareForSegue(const QString &identifier, platform::ViewController *destination,
                         const QVariant &sender) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void requestPosts();
    void failed();

    int m_catId = 0;
    QString m_catName;
    int m_catCount = 0;
    int m_catParent = 0;
    QJsonArray m_arrPosts;
    QJsonObject m_dicPost;
    bool m_inFlight = false;

    platform::TableView *m_tableV;
    platform::Spinner *m_loading;
    QLabel *m_empty;
    LoadFailedView *m_failed;
};
