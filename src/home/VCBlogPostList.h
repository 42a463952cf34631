#pragma once

#include <core/ShopRequest.h>

#include <platform/TableView.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QJsonObject>

class LoadStateView;

// The posts of one blog category (cat_id), or of the whole blog (cat_id 0 or -1), newest first,
// one row each; a tap opens the post. The posts are asked for each time the list appears while
// it holds none. A list that could not be had says why and offers to ask again; a category
// without posts says that.
class VCBlogPostList final : public platform::ViewController, public platform::TableViewDataSource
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

private:
    void requestPosts();

    int m_catId = 0;
    QString m_catName;
    int m_catCount = 0;
    int m_catParent = 0;
    QJsonArray m_arrPosts;
    QJsonObject m_dicPost;
    RequestLane m_postsLane;

    platform::TableView *m_tableV;
    LoadStateView *m_state;
};
