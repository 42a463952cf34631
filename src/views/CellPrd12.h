#pragma once

#include "ProductCell.h"

#include <core/ObjProduct.h>

#include <platform/ViewController.h>

#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// The grid cell with an add-to-basket button and a plus and minus stepper. The buttons change
// the basket through the product's basket rules (a refusal shows the rules' toast) and then
// redraw the count from the stored basket. A call-for-price product's button dials the shop
// instead; a variable product's buttons open the variation chooser (and its minus the basket)
// on the navigation stack of the owning screen.
class CellPrd12 final : public ProductCell
{
    Q_OBJECT
public:
    static inline const QString AddToBasketText = QStringLiteral("افزودن به سبد خرید");

    explicit CellPrd12(QWidget *parent = nullptr);

    void setPrd(const ObjProduct &product);
    [[nodiscard]] const std::optional<ObjProduct> &prd() const { return m_prd; }
    void setVcParent(platform::ViewController *vc);
    [[nodiscard]] platform::ViewController *vcParent() const { return m_vcParent; }
    // Called after every basket change the cell makes (and after dialling), so that the owner
    // can refresh its basket badge.
    void setBasketChangedHandler(std::function<void()> handler);

    // The stepper shows the product's units in the basket (all variations together); it is
    // hidden while there are none.
    void refreshCount();

    // The button actions.
    void clickNew2Basket();
    void clickADD();
    void clickSUB();

    void prepareForReuse() override;

    [[nodiscard]] QPushButton *btnNew2Basket() const { return m_btnNew2Basket; }
    [[nodiscard]] QWidget *viewAdd() const { return m_viewAdd; }
    [[nodiscard]] QLabel *lblCount() const { return m_lblCount; }
    [[nodiscard]] QPushButton *btnADD() const { return m_btnADD; }
    [[nodiscard]] QPushButton *btnSUB() const { return m_btnSUB; }

protected:
    void priceStateChanged(PriceState state) override;

private:
    void addOne();
    void openVariationChooser();
    // Where the screens the cell opens are pushed from.
    [[nodiscard]] QWidget *opener();
    void dialForPrice();
    void basketChanged();

    QPushButton *m_btnNew2Basket;
    QWidget *m_viewAdd;
    QLabel *m_lblCount;
    QPushButton *m_btnADD;
    QPushButton *m_btnSUB;
    std::optional<ObjProduct> m_prd;
    QPointer<platform::ViewController> m_vcParent;
    std::function<void()> m_basketChanged;
};
