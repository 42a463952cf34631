#pragma once

#include <platform/CollectionView.h>

#include <QString>

class QLabel;
class QPushButton;
namespace platform {
class FitLabel;
class FloatingTextField;
class ImageView;
} // namespace platform

// One basket line: the product's picture and title, the variation's attributes, the unit and
// line prices, and the quantity with one-more, one-less and remove buttons. A quantity the
// customer types is taken when its editing ends (Done, Enter, or leaving it), or at once when
// a button of the row is tapped; a quantity the screen shows is never taken back as typed. The
// quantity field takes a tap on its text only: the room around it belongs to the row.
class CellBasket final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CellBasket(QWidget *parent = nullptr);

    [[nodiscard]] platform::FitLabel *lbl_title() const { return m_lblTitle; }
    [[nodiscard]] platform::ImageView *img_pic() const { return m_imgPic; }
    [[nodiscard]] QLabel *lblProperty() const { return m_lblProperty; }
    [[nodiscard]] QLabel *lbl_unit_price() const { return m_lblUnitPrice; }
    [[nodiscard]] QLabel *lbl_total_price() const { return m_lblTotalPrice; }
    [[nodiscard]] platform::FloatingTextField *txt_count() const { return m_txtCount; }
    [[nodiscard]] QPushButton *btn_del() const { return m_btnDel; }
    [[nodiscard]] QPushButton *btn_kam() const { return m_btnKam; }
    [[nodiscard]] QPushButton *btn_ezaf() const { return m_btnEzaf; }

    // A line whose product the shop no longer knows: only its text and the remove button.
    void setMissing(bool missing);
    // The basket line the cell shows (its product and variation): what its buttons and its
    // quantity act on, whichever row the cell shows by then.
    void setLine(int productId, int variationId);
    // Shows the line's quantity, unless the customer is typing another one.
    void setCount(int count);
    // Reports the quantity typed and not yet taken, if any.
    void commitTypedCount();
    [[nodiscard]] int productId() const { return m_productId; }
    [[nodiscard]] int variationId() const { return m_variationId; }

    void prepareForReuse() override;

signals:
    void countEntered(int productId, int variationId, const QString &text);

private:
    void awakeFromNib();

    platform::FitLabel *m_lblTitle;
    platform::ImageView *m_imgPic;
    QLabel *m_lblProperty;
    QLabel *m_lblUnitPriceT;
    QLabel *m_lblUnitPrice;
    QLabel *m_lblTotalPriceT;
    QLabel *m_lblTotalPrice;
    QLabel *m_lblCountT;
    platform::FloatingTextField *m_txtCount;
    QPushButton *m_btnDel;
    QPushButton *m_btnKam;
    QPushButton *m_btnEzaf;
    QWidget *m_prices;
    QWidget *m_counter;
    int m_productId = 0;
    int m_variationId = 0;
    // The customer changed the field's text since the screen last set it.
    bool m_typed = false;
};
