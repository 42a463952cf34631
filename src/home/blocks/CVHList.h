#pragma once

#include <catalog/DSProduct.h>
#include <core/GetData.h>
#include <core/ObjProduct.h>

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class VCMainPage;
namespace platform {
class CollectionView;
class Spinner;
} // namespace platform

// The products of one category on the main page, as a one-row strip or a two-column grid with
// a title and a more button; or, when the shop's main page has no blocks, the grid of all the
// shop's products that pages on as the customer scrolls to its end.
//
// A page that fails (no connection, or a reply that is not a product list) stops the spinner and
// keeps what is shown: the same page is asked for again the next time the end is reached, and a
// first page that failed (nothing shown, so no end to reach) is asked for again at the next
// activation of the application.
class CVHList final : public QWidget, public GetDataDelegate, public DSProductDelegate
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
    CVHList(int layout, VCMainPage *mainvc, int poffset, QWidget *parent = nullptr);
    ~CVHList() override;

    // A category row or grid: shows the title and asks for the category's first products.
    void setupList(const QString &slug, const QString &title, const QJsonValue &sort);
    // The all-products list: asks for the first page and pages on from there. Setting it up
    // again starts over; replies to the earlier set-up are dropped.
    void setupListAll();

    // The more button: the full product list of the block's category.
    void click_more();

    [[nodiscard]] int layout() const { return m_layout; }
    [[nodiscard]] platform::CollectionView *collectionV() const { return m_collectionV; }
    [[nodiscard]] QLabel *lbl_title() const { return m_lblTitle; }
    [[nodiscard]] QPushButton *btn_more() const { return m_btnMore; }
    [[nodiscard]] QWidget *view_bg() const { return m_viewBg; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    [[nodiscard]] DSProduct *ds() const { return m_ds; }
    [[nodiscard]] const QList<ObjProduct> &arr() const { return m_arr; }
    [[nodiscard]] QString my_slug() const { return m_mySlug; }
    [[nodiscard]] QString my_sort() const { return m_mySort; }
    // The last page asked for (all-products list).
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] bool isEndOfProducts() const { return m_endOfProducts; }
    // The last page asked for failed and will be asked for again.
    [[nodiscard]] bool hasFailedPage() const { return m_pageFailed; }

    // GetDataDelegate: the category reply.
    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override;
    void onError(int code) override;

    // DSProductDelegate
    void endOfList() override;
    void basketChanged() override;
    void didSelectItem(platform::CollectionView *view, int index) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    template <typename> friend class ListPageReply;

    void requestCategory();
    void requestPage();
    void retryFirstPage();
    void pageFailedToArrive(const QString &why);
    void pageArrived(quint64 generation, int page, const std::optional<QString> &text);
    void pageFailed(quint64 generation, int page);
    void appendProducts(const QList<ObjProduct> &products);
    void placeSpinner();

    int m_layout;
    QPointer<VCMainPage> m_myVC;
    QList<ObjProduct> m_arr;
    QString m_mySlug;
    QString m_mySort;
    QJsonValue m_sortQuery;
    DSProduct *m_ds = nullptr;
    std::shared_ptr<GetData> m_gd;

    // All-products paging. Each set-up is a new generation; a reply is taken only when it
    // belongs to the current generation and is the page last asked for, and no page is asked
    // for while another is on its way.
    bool m_allProducts = false;
    int m_page = 0;
    int m_count = PageSize;
    bool m_endOfProducts = false;
    bool m_pageInFlight = false; // also the category request of a row or grid
    bool m_pageFailed = false;
    quint64 m_generation = 0;

    platform::CollectionView *m_collectionV = nullptr;
    QLabel *m_lblTitle = nullptr;
    QPushButton *m_btnMore = nullptr;
    QWidget *m_viewBg = nullptr;
    platform::Spinner *m_loading = nullptr;
};
