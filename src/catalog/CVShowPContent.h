#pragma once

#include <core/ObjProduct.h>

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
namespace platform {
class NavigationController;
} // namespace platform

// The head of the product page: title, prices, the favourite, share and QR buttons, the
// comments and attributes buttons, and the vendor's name. As wide as the screen and 0.38 of
// that high.
class CVShowPContent final : public QWidget
{
    Q_OBJECT
public:
    static inline const QString CallForPriceText = QStringLiteral("تماس بگیرید");
    static inline const QString OutOfStockText = QStringLiteral("ناموجود");
    static inline const QString CommentsTitle = QStringLiteral("نظرات کاربران");
    static inline const QString PropertiesTitle = QStringLiteral("مشخصات فنی");

    explicit CVShowPContent(QWidget *parent = nullptr);

    void setup(const ObjProduct &product);
    // Where the share sheet and the QR screen go (that of the screen holding the block when
    // none is set).
    void setNvc(platform::NavigationController *navc);
    void preparePriceLabels();

    void clickFav();
    void clickShare();
    void clickQR();
    void click_comments();
    void click_properties();

    [[nodiscard]] bool chk_fav() const { return m_chkFav; }
    [[nodiscard]] QLabel *lbl_title() const { return m_lblTitle; }
    [[nodiscard]] QLabel *lbl_price() const { return m_lblPrice; }
    [[nodiscard]] QLabel *lbl_price_onsale() const { return m_lblPriceOnsale; }
    [[nodiscard]] QLabel *lbl_price_regular() const { return m_lblPriceRegular; }
    [[nodiscard]] QLabel *lbl_store() const { return m_lblStore; }
    [[nodiscard]] QPushButton *btn_fav() const { return m_btnFav; }
    [[nodiscard]] QPushButton *btn_share() const { return m_btnShare; }
    [[nodiscard]] QPushButton *btnQR() const { return m_btnQR; }
    [[nodiscard]] QPushButton *btn_comments() const { return m_btnComments; }
    [[nodiscard]] QPushButton *btn_properties() const { return m_btnProperties; }

signals:
    void commentsRequested();
    void propertiesRequested();

private:
    void showFavourite();
    void fitHeight();
    [[nodiscard]] platform::NavigationController *navigation() const;

    QPointer<platform::NavigationController> m_nvc;
    std::optional<ObjProduct> m_prd;
    bool m_chkFav = false;
    QLabel *m_lblTitle;
    QLabel *m_lblPrice;
    QLabel *m_lblPriceOnsale;
    QLabel *m_lblPriceRegular;
    QLabel *m_lblStore;
    QPushButton *m_btnFav;
    QPushButton *m_btnShare;
    QPushButton *m_btnQR;
    QPushButton *m_btnComments;
    QPushButton *m_btnProperties;
};
