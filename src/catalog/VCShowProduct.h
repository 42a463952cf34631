#pragma once

#include <core/ObjProduct.h>

#include <platform/ViewController.h>

#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class CVShowPContent;
class CVShowPRelated;
class CVShowPSlider;
class LoadStateView;
class NavigationBarScrollHider;
class QPushButton;
struct ShopReply;
namespace platform {
class BarButtonItem;
class DropDownPanel;
class HtmlView;
class LinearLayout;
} // namespace platform

// The product page: a stack of the picture slider, the head (title, prices, favourite, share,
// QR, comments and attributes), the description and the related products, with the
// add-to-basket button under it and basket, badge and search in the bar. Opened with the
// product ("prd") or only its id ("pid", a text or a number), which it then fetches: an id that
// names no product says NotFoundText, a failed fetch says why and offers to ask again.
class VCShowProduct final : public platform::ViewController
{
    Q_OBJECT
    Q_PROPERTY(QVariant prd READ prdValue WRITE setPrdValue)
    Q_PROPERTY(QVariant pid READ pid WRITE setPid)
public:
    static inline const QString AddToBasketText = QStringLiteral("افزودن به سبد خرید");
    static inline const QString AddDownloadableText =
        QStringLiteral("افزودن به سبد خرید (قابل دانلود)");
    static inline const QString ChooseOptionsText = QStringLiteral("انتخاب گزینه ها");
    static inline const QString CallText = QStringLiteral("تماس");
    static inline const QString NotInStockText = QStringLiteral("کالا موجود نیست");
    static inline const QString NotFoundText = QStringLiteral("این محصول پیدا نشد");

    explicit VCShowProduct(QWidget *parent = nullptr);
    ~VCShowProduct() override;

    // ---- Set by the openers ----
    void setPrd(const ObjProduct &product) { m_prd = product; }
    [[nodiscard]] const std::optional<ObjProduct> &prd() const { return m_prd; }
    void setPrdValue(const QVariant &product);
    [[nodiscard]] QVariant prdValue() const;
    void setPid(const QVariant &pid) { m_pid = pid; }
    [[nodiscard]] QVariant pid() const { return m_pid; }

    // The description page: the template filled with the font's name, size 13 and the text.
    [[nodiscard]] static QString prepareHTMLContent(const QString &fontName,
                                                    const QString &description);

    // ---- Sent by the blocks ----
    void goZoomPics(int index);
    void goComments();
    void goProperties();
    void hideProperties();
    void goRelatedProduct(const ObjProduct &product);

    // ---- Actions ----
    void click_add();
    void click_search();
    void click_basket();
    void updateBasketCountIcon();

    // ---- What the page shows and keeps ----
    [[nodiscard]] platform::LinearLayout *linearLayoutView() const;
    [[nodiscard]] platform::HtmlView *webview() const;
    [[nodiscard]] QPushButton *btn_add() const { return m_btnAdd; }
    [[nodiscard]] platform::BarButtonItem *btn_basket() const;
    [[nodiscard]] platform::BarButtonItem *btn_basket_count() const;
    [[nodiscard]] platform::BarButtonItem *btn_search() const;
    [[nodiscard]] platform::DropDownPanel *dropdownView_properties() const
    {
        return m_dropdownProperties;
    }
    [[nodiscard]] int start_zoom() const { return m_startZoom; }
    [[nodiscard]] bool barsHidden() const;
    [[nodiscard]] const std::optional<ObjProduct> &selected() const { return m_selected; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void prepareForSegue(const QString &identifier, platform::ViewController *destination,
                         const QVariant &sender) override;

private:
    void prepare();
    void prepareFontColors();
    void prepareNavigationButtons();
    void PrepareProductInfo();
    void prepareAddToCardButton();
    void fetchById();
    void productArrived(const ShopReply &reply);
    void webViewDidFinishLoad();
    void appendRelated();
    // The id handed in, when it is a whole number above 0.
    [[nodiscard]] std::optional<qint64> wholePid() const;

    std::optional<ObjProduct> m_prd;
    QVariant m_pid;
    std::optional<ObjProduct> m_selected;
    int m_startZoom = 0;
    bool m_webviewAppended = false;

    QWidget *m_viewContainer = nullptr;
    QPointer<platform::LinearLayout> m_linearLayoutView;
    QPointer<platform::HtmlView> m_webview;
    // The product by its id, then its description.
    LoadStateView *m_state = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QPointer<platform::BarButtonItem> m_btnBasket;
    QPointer<platform::BarButtonItem> m_btnBasketCount;
    QPointer<platform::BarButtonItem> m_btnSearch;
    platform::DropDownPanel *m_dropdownProperties = nullptr;
    NavigationBarScrollHider *m_barHider = nullptr;
    QPointer<CVShowPSlider> m_slider;
    QPointer<CVShowPContent> m_content;
    QPointer<CVShowPRelated> m_related;
};
