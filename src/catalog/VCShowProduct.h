#pragma once

#include <core/GetData.h>
#include <core/ObjProduct.h>

#include <platform/ViewController.h>

#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class CVShowPContent;
class CVShowPRelated;
class CVShowPSlider;
class NavigationBarScrollHider;
class QPushButton;
class RetryPanel;
namespace platform {
class BarButtonItem;
class DropDownPanel;
class HtmlView;
class LinearLayout;
class Spinner;
} // namespace platform

// The product page: a stack of the picture slider, the head (title, prices, favourite, share,
// QR, comments and attributes), the description and the related products, with the
// add-to-basket button under it and basket, badge and search in the bar. Opened with the
// product ("prd") or only its id ("pid", a text or a number), which it then fetches.
class VCShowProduct final : public platform::ViewController, public GetDataDelegate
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
    static inline const QString LoadFailedText = QStringLiteral("اطلاعات محصول دریافت نشد");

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

    // GetDataDelegate: the product fetched by its id.
    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override;
    void onError(int code) override;

    // ---- What the page shows and keeps ----
    [[nodiscard]] platform::LinearLayout *linearLayoutView() const;
    [[nodiscard]] platform::HtmlView *webview() const;
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    [[nodiscard]] QPushButton *btn_add() const { return m_btnAdd; }
    [[nodiscard]] platform::BarButtonItem *btn_basket() const;
    [[nodiscard]] platform::BarButtonItem *btn_basket_count() const;
    [[nodiscard]] platform::BarButtonItem *btn_search() const;
    [[nodiscard]] platform::DropDownPanel *dropdownView_properties() const
    {
        return m_dropdownProperties;
    }
    [[nodiscard]] CVShowPSlider *slider() const;
    [[nodiscard]] CVShowPContent *content() const;
    [[nodiscard]] CVShowPRelated *related() const;
    [[nodiscard]] RetryPanel *retryPanel() const { return m_retry; }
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
    void resizeEvent(QResizeEvent *event) override;

private:
    void prepare();
    void prepareFontColors();
    void prepareNavigationButtons();
    void PrepareProductInfo();
    void prepareAddToCardButton();
    void fetchById();
    void webViewDidFinishLoad();
    void appendRelated();
    void placeOverlays();
    // The id handed in, when it is a whole number above 0.
    [[nodiscard]] std::optional<qint64> wholePid() const;

    std::optional<ObjProduct> m_prd;
    QVariant m_pid;
    std::optional<ObjProduct> m_selected;
    int m_startZoom = 0;
    bool m_webviewAppended = false;
    std::shared_ptr<GetData> m_gd;

    QWidget *m_viewContainer = nullptr;
    QPointer<platform::LinearLayout> m_linearLayoutView;
    QPointer<platform::HtmlView> m_webview;
    platform::Spinner *m_loading = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QPointer<platform::BarButtonItem> m_btnBasket;
    QPointer<platform::BarButtonItem> m_btnBasketCount;
    QPointer<platform::BarButtonItem> m_btnSearch;
    platform::DropDownPanel *m_dropdownProperties = nullptr;
    NavigationBarScrollHider *m_barHider = nullptr;
    RetryPanel *m_retry = nullptr;
    QPointer<CVShowPSlider> m_slider;
    QPointer<CVShowPContent> m_content;
    QPointer<CVShowPRelated> m_related;
};
