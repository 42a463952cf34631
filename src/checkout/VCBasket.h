#pragma once

#include <core/AppSetting.h>
#include <core/BasketStore.h>
#include <core/ObjProduct.h>
#include <core/ShopRequest.h>

#include <platform/TableView.h>
#include <platform/ViewController.h>

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CellBasket;
class LoadStateView;
class QLabel;
class QPushButton;

// The basket: every basket line with its product as the shop describes it now, the line's
// prices and quantity (one more, one less, typed, removed), the basket total and the button
// that, after the purchase checks, opens the order form. Each line is paired with its product
// by id, so two lines of one product (two variations) are each priced by their own variation.
// The basket itself is changed only through the product's basket rules; after every change the
// lines are loaded again, and a reply of an earlier load is dropped. The list shows the load's
// state: the spinner, or the failure with «تلاش دوباره» (the total is hidden meanwhile).
class VCBasket final : public platform::ViewController, public platform::TableViewDataSource
{
    Q_OBJECT
public:
    static inline const QString ScreenTitle = QStringLiteral("سبد خرید");
    static inline const QString EmptyText = QStringLiteral("سبد خرید شما خالی است");
    static inline const QString SubmitTitle = QStringLiteral("ادامه فرایند خرید");
    static inline const QString TotalCaption = QStringLiteral("جمع کل:");
    static inline const QString OutOfTimeText =
        QStringLiteral("خرید این محصولات در این زمان امکان پذیر نیست");
    static inline const QString LoginFirstText = QStringLiteral("جهت ثبت سفارش لطفا وارد شوید");
    static inline const QString MinimumText =
        QStringLiteral("مبلغ خرید شما کمتر از حداقل است\nحداقل خرید %1 است");
    static inline const QString LoadFailedText =
        QStringLiteral("اطلاعات سبد خرید دریافت نشد؛ دوباره تلاش "
                       "می‌کنیم");
    static inline const QString MissingProductText =
        QStringLiteral("این محصول دیگر در فروشگاه نیست");
    static inline const QString RemoveMissingText =
        QStringLiteral("محصولی که دیگر در فروشگاه نیست را از سبد حذف کنید");

    explicit VCBasket(QWidget *parent = nullptr);
    ~VCBasket() override;

    // One row: a basket line and, once the shop has described it, its product (none when the
    // shop no longer sells the product or the line's variation of it).
    struct Row
    {
        BasketStore::BasketLine line;
        std::optional<ObjProduct> product;
        // The unit price of the line's variation (the product's price without one).
        [[nodiscard]] qint64 unitPrice() const;
        // The variation's attributes as the customer reads them; empty without a variation.
        [[nodiscard]] QString propertyText() const;
        // Shown in a row of the same height: the same line, product known or not alike.
        [[nodiscard]] bool sameShape(const Row &other) const;
    };

    void prepareBasketItems();
    void click_submit();

    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }
    [[nodiscard]] qint64 total() const { return m_total; }
    [[nodiscard]] bool isLoading() const { return m_productsLane.busy(); }

    [[nodiscard]] platform::TableView *tableV() const { return m_tableV; }
    [[nodiscard]] QPushButton *btn_submit() const { return m_btnSubmit; }
    [[nodiscard]] QLabel *lbl_total() const { return m_lblTotal; }
    [[nodiscard]] QWidget *vTotal() const { return m_vTotal; }
    [[nodiscard]] QLabel *lbl_empbasket() const { return m_lblEmpbasket; }
    // The visible cell of the row, or nullptr.
    [[nodiscard]] CellBasket *basketCell(int row) const;

    // ---- Rows ----
    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;
    void didSelectRow(platform::TableView *view, int row) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    enum class Action { Add, Sub, Remove };
    void prepareFontsColors();
    void showEmpty(bool empty);
    void basketFailed(const ShopFailure &failure);
    // Rows for the lines, with the products of the list where their ids match.
    [[nodiscard]] static QList<Row> paired(const QList<BasketStore::BasketLine> &lines,
                                           const QList<ObjProduct> &products);
    void showRows(const QList<Row> &rows);
    void fill(CellBasket *cell, const Row &row);
    [[nodiscard]] const Row *rowOf(int productId, int variationId) const;
    void buttonTapped(CellBasket *cell, Action action);
    void rowAction(int productId, int variationId, Action action);
    void countEntered(int productId, int variationId, const QString &text);

    std::unique_ptr<AppSetting> apps;
    QList<Row> m_rows;
    qint64 m_total = 0;
    RequestLane m_productsLane;
    bool m_loadFailed = false;
    bool m_showingRows = false;
    QString m_selectedPrd;

    platform::TableView *m_tableV = nullptr;
    QPushButton *m_btnSubmit = nullptr;
    QLabel *m_lblTotal = nullptr;
    QLabel *m_lblTotalT = nullptr;
    QWidget *m_vTotal = nullptr;
    QLabel *m_lblEmpbasket = nullptr;
    LoadStateView *m_state = nullptr;
};
