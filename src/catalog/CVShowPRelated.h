#pragma once

#include <views/DSProduct.h>

#include <core/ObjProduct.h>
#include <core/ShopRequest.h>

#include <QList>
#include <QPointer>
#include <QWidget>

class LoadStateView;
class QLabel;
namespace platform {
class CollectionView;
} // namespace platform

// The related products under the product page: one row of product cells, fetched by their
// ids. A tapped product opens its own product page. As wide as the screen and 0.637 of that
// high. Its row shows its own load state: NoneText when there are none, a failure with the
// way to ask again.
class CVShowPRelated final : public QWidget, public DSProductDelegate
{
    Q_OBJECT
public:
    static inline const QString TitleText = QStringLiteral("محصولات مرتبط");
    static inline const QString NoneText = QStringLiteral("محصول مرتبطی نیست");

    explicit CVShowPRelated(QWidget *parent = nullptr);
    ~CVShowPRelated() override;

    // The ids as the products-by-id request takes them ("[12,40]").
    void setupList(const QString &ids);

    // DSProductDelegate: taps only; the strip does not page.
    void didSelectItem(platform::CollectionView *view, int index) override;

    [[nodiscard]] const QList<ObjProduct> &arr() const { return m_arr; }
    [[nodiscard]] DSProduct *ds() const { return m_ds; }
    [[nodiscard]] QLabel *lbl_title() const { return m_lblTitle; }
    [[nodiscard]] platform::CollectionView *collectionV() const { return m_collectionV; }

signals:
    void productChosen(const ObjProduct &product);

private:
    QList<ObjProduct> m_arr;
    RequestLane m_lane;
    DSProduct *m_ds;
    QLabel *m_lblTitle;
    platform::CollectionView *m_collectionV;
    LoadStateView *m_state;
};
