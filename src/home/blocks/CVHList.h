#pragma once

#include "BlockHeader.h"

#include <views/DSProduct.h>
#include <core/ObjProduct.h>
#include <core/ShopRequest.h>

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class LoadStateView;
class QLabel;
class QPushButton;
namespace platform {
class CollectionView;
} // namespace platform

// The products of one category on the main page, as a one-row strip or a two-column grid with
// a title and a more button; or, when the shop's main page has no blocks, the grid of all the
// shop's products that pages on as the customer scrolls to its end.
//
// While the first products are on their way the spinner turns in the block; while a next page
// is, it turns in a band at the block's bottom edge. A first page that fails (no connection, or
// a reply that is not a product list) shows why in the block's place with «تلاش دوباره» (a grid
// takes a row's height until its products come), and is asked for again at the next activation
// of the application too; a later page that fails says so in the band, keeps what is shown, and
// is asked for again the next time the end is reached.
class CVHList final : public QWidget, public DSProductDelegate
{
    Q_OBJECT
public:
    enum Layout { GridLayout = 1, RowLayout = 2, AllProductsLayout = 3 };

    static constexpr int CategoryCount = 10; // products of a category row or grid
    static constexpr int PageSize = 30;      // products per page of the all-products list
    static inline const QString AllProductsTitle = QStringLiteral("تمام محصولات فروشگاه");
    static inline const QString MoreTitle = QStringLiteral("بیشتر");

    // layout: 1 grid, 2 row, 3 all products; poffset: the height the page's items above use
    // (the all-products list takes the rest of the screen).
    CVHList(int layout, int poffset, QWidget *parent = nullptr);
    ~CVHList() override;

    // A category row or grid: shows the title and asks for the category's first products.
    void setupList(const QString &slug, const QString &title, const QJsonValue &sort);
    // The all-products list: asks for the first page and pages on from there. Setting it up
    // again starts over; replies to the earlier set-up are dropped.
    void setupListAll();

    // The more button: the full product list of the block's category.
    void click_more();

    [[nodiscard]] int layout() const { return m_layout; }
    [[nodiscard]] platform::CollectionView *collectionV() const { return m_views.items; }
    [[nodiscard]] QLabel *lbl_title() const { return m_views.title; }
    [[nodiscard]] QPushButton *btn_more() const { return m_views.more; }
    [[nodiscard]] QWidget *view_bg() const { return m_views.panel; }
    // The spinner, or why the products did not come.
    [[nodiscard]] const LoadStateView *loadState() const { return m_views.state; }
    [[nodiscard]] DSProduct *ds() const { return m_ds; }
    [[nodiscard]] const QList<ObjProduct> &arr() const { return m_arr; }
    [[nodiscard]] QString my_slug() const { return m_mySlug; }
    [[nodiscard]] QString my_sort() const { return m_mySort; }
    // The last page that arrived (all-products list).
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] bool isEndOfProducts() const { return m_endOfProducts; }

    // DSProductDelegate
    void endOfList() override;
    void basketChanged() override;
    void didSelectItem(platform::CollectionView *view, int index) override;

signals:
    // A product cell changed the basket: the page redraws its badge.
    void basketCountChanged();

private:
    // The block's size: the screen's width and the layout's height.
    void fitFrame();
    // Asks for the category's products, or for the next page of all products.
    void request();
    void productsArrived(const ShopReply &reply);
    void failed(const ShopFailure &failure);
    void retryFirstPage();

    int m_layout;
    int m_offset; // the height the page's items above use (all-products list)
    QList<ObjProduct> m_arr;
    QString m_mySlug;
    QString m_mySort;
    QJsonValue m_sortQuery;
    DSProduct *m_ds = nullptr;

    // A new set-up's request replaces whatever is on its way; no page is asked for while
    // another is on its way.
    RequestLane m_lane;
    bool m_allProducts = false;
    int m_page = 0;
    int m_count = PageSize;
    bool m_endOfProducts = false;

    BlockHeader::Views m_views;
};
