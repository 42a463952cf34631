#pragma once

#include <views/DSProduct.h>

#include <core/ObjProduct.h>
#include <core/ShopRequest.h>

#include <platform/ViewController.h>

#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class LoadStateView;
class NavigationBarScrollHider;
class QLabel;
class QPushButton;
namespace platform {
class BarButtonItem;
class CollectionView;
} // namespace platform

// The paged product list: the products of a category, all products of the shop
// ("HAME_MAHSOLAT"), or the products whose ids it is given ("PRD_BY_IDS", the favourites).
// Pages of 28 come from the shop as the customer scrolls to the end; the list can be sorted
// five ways, narrowed by the product filter (when that module is on) and shown in three
// styles. A tapped product opens the product page.
//
// A list reply is taken only when it belongs to the list's current set-up (slug, sort, filter)
// and is the page asked for last; no page is asked for while one is on its way. A first page
// that failed is asked for again from the retry button; a further page from the retry button
// in the band under the products, or the next time the customer reaches the end.
// Nothing to show shows NoProductText.
class VCProductsByCat final : public platform::ViewController, public DSProductDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString slug READ slug WRITE setSlug)
    // Reset (an empty value) means no sort at all: the category address then has no sort part.
    Q_PROPERTY(QString sort READ sort WRITE setSort RESET resetSort)
    Q_PROPERTY(QString str_title READ str_title WRITE setStr_title)
    Q_PROPERTY(QJsonArray arr_pid READ arr_pid WRITE setArr_pid)
public:
    static constexpr int PageSize = 28;
    static inline const QString AllProductsSlug = QStringLiteral("HAME_MAHSOLAT");
    static inline const QString ByIdsSlug = QStringLiteral("PRD_BY_IDS");
    // The sort sheet: the five sorts in order, and the button that only closes the sheet.
    static const QStringList SortTitles;
    static const QStringList SortQueries;
    static inline const QString SortBackTitle = QStringLiteral("بازگشت");
    static inline const QString SortCaption = QStringLiteral("مرتب‌سازی");
    static inline const QString FilterCaption = QStringLiteral("فیلتر");
    static inline const QString NoProductText = QStringLiteral("محصولی یافت نشد");

    explicit VCProductsByCat(QWidget *parent = nullptr);
    ~VCProductsByCat() override;

    // ---- Set by the openers ----
    void setSlug(const QString &slug) { m_slug = slug; }
    [[nodiscard]] QString slug() const { return m_slug; }
    void setSort(const QString &sort) { m_sort = sort; }
    void resetSort() { m_sort.reset(); }
    [[nodiscard]] QString sort() const { return m_sort.value_or(QString()); }
    [[nodiscard]] bool hasSort() const { return m_sort.has_value(); }
    void setStr_title(const QString &title) { m_strTitle = title; }
    [[nodiscard]] QString str_title() const { return m_strTitle; }
    void setArr_pid(const QJsonArray &ids) { m_arrPid = ids; }
    [[nodiscard]] QJsonArray arr_pid() const { return m_arrPid; }

    // The filter screen's text (the empty text for none): the list starts over with it.
    void setFilter(const QString &filter);

    // ---- Actions ----
    void clickSort();
    void clickFilter();
    void clickChangeCell();
    // Lays the grid out for the style and price type and redraws it.
    void setCellType(int cellTypeMain, int cellTypePrice);

    // DSProductDelegate
    void endOfList() override;
    void basketChanged() override;
    void didSelectItem(platform::CollectionView *view, int index) override;

    // ---- What the screen shows and keeps ----
    [[nodiscard]] const QList<ObjProduct> &arr() const { return m_arr; }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] bool isEndOfProducts() const { return m_endOfProducts; }
    [[nodiscard]] QString strFilter() const { return m_strFilter; }
    [[nodiscard]] int cellTypeMain() const { return m_cellTypeMain; }
    [[nodiscard]] int cellTypePrice() const { return m_cellTypePrice; }
    [[nodiscard]] bool barsHidden() const;
    [[nodiscard]] const std::optional<ObjProduct> &selected() const { return m_selected; }
    [[nodiscard]] DSProduct *ds() const { return m_ds; }
    [[nodiscard]] platform::CollectionView *collectionView() const { return m_collectionView; }
    [[nodiscard]] QPushButton *btnFilter() const { return m_btnFilter; }
    [[nodiscard]] platform::BarButtonItem *btnChangeCell() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void prepareForSegue(const QString &identifier, platform::ViewController *destination,
                         const QVariant &sender) override;

private:
    void buildViews();
    void prepareFontsColors();
    void setupList();
    void resetCounter();
    void getProducts();
    void setCLVSizeByCellType(int cellType);
    void pageArrived(const ShopReply &reply);
    void pageFailed(const ShopFailure &failure);
    // The ids of arr_pid as "[12,40]": whole numbers only.
    [[nodiscard]] QString idsText() const;

    QString m_slug;
    std::optional<QString> m_sort;
    QString m_strTitle;
    QJsonArray m_arrPid;
    QList<ObjProduct> m_arr;
    QString m_strFilter;
    int m_count = PageSize;
    int m_page = 1;
    bool m_endOfProducts = false;
    // The pages of the current set-up; a reset drops the replies of the earlier one.
    RequestLane m_pageLane;
    int m_cellTypeMain = 1;
    int m_cellTypePrice = 1;
    std::optional<ObjProduct> m_selected;

    DSProduct *m_ds = nullptr;
    NavigationBarScrollHider *m_barHider = nullptr;
    QWidget *m_viewTopBar = nullptr;
    QPushButton *m_btnSort = nullptr;
    QLabel *m_lblIconSort = nullptr;
    QLabel *m_lblSortTitle = nullptr;
    QPushButton *m_btnFilter = nullptr;
    QLabel *m_lblIconFilter = nullptr;
    QLabel *m_lblFilterTitle = nullptr;
    QWidget *m_viewTopBarSep = nullptr;
    QLabel *m_lblIconChange = nullptr;
    QPointer<platform::BarButtonItem> m_btnChangeCell;
    platform::CollectionView *m_collectionView = nullptr;
    LoadStateView *m_state = nullptr;
};
