#pragma once

#include "BlockHeader.h"

#include <core/ShopRequest.h>

#include <platform/CollectionView.h>

#include <QJsonArray>
#include <QPointer>
#include <QWidget>

class LoadStateView;
class QLabel;
class QPushButton;

// The latest posts of the shop's blog on the main page, of one blog category or of the whole
// blog (category 0), as a two-column grid or a one-row strip, under a title and a more button.
// A tap opens the post; the more button opens the post list of the block's category.
//
// While the posts are on their way the spinner turns in the block. A request that fails, or a
// reply that is not a post list, shows why in the block's place with «تلاش دوباره» (a grid
// takes a row's height until its posts come); a block without posts asks again at the next
// activation of the application too.
class CVPostList final : public QWidget, public platform::CollectionViewDataSource
{
    Q_OBJECT
public:
    enum Layout { GridLayout = 1, RowLayout = 2 };
    static constexpr int PostCount = 10;
    static inline const QString MoreTitle = QStringLiteral("بیشتر");

    // layout 1: grid (W by 925); 2: row (W by 225).
    explicit CVPostList(int layout, QWidget *parent = nullptr);
    ~CVPostList() override;

    // Shows the title and asks for the category's latest posts.
    void setupList(int catId, const QString &title);
    void click_more();

    [[nodiscard]] int layout() const { return m_layout; }
    [[nodiscard]] int cat_id() const { return m_catId; }
    [[nodiscard]] const QJsonArray &arr() const { return m_arr; }
    [[nodiscard]] platform::CollectionView *collectionV() const { return m_views.items; }
    [[nodiscard]] QLabel *lbl_title() const { return m_views.title; }
    [[nodiscard]] QPushButton *btn_more() const { return m_views.more; }
    [[nodiscard]] QWidget *view_bg() const { return m_views.panel; }

    // CollectionViewDataSource
    int numberOfItems(platform::CollectionView *view) override;
    platform::CollectionViewCell *cellForItem(platform::CollectionView *view, int index) override;
    void didSelectItem(platform::CollectionView *view, int index) override;

private:
    // The block's size: the screen's width and the layout's height.
    void fitFrame();
    void request();
    void retryIfEmpty();

    int m_layout;
    int m_catId = 0;
    QJsonArray m_arr;
    bool m_setUp = false;
    RequestLane m_postsLane;

    BlockHeader::Views m_views;
};
