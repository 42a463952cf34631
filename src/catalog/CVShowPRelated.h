#pragma once

#include "DSProduct.h"

#include <core/GetData.h>
#include <core/ObjProduct.h>

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class VCShowProduct;
namespace platform {
class CollectionView;
} // namespace platform

// The related products under the product page: one row of product cells, fetched once by
// their ids. A tapped product opens its own product page. As wide as the screen and 0.637 of
// that high.
class CVShowPRelated final : public QWidget, public GetDataDelegate, public DSProductDelegate
{
    Q_OBJECT
public:
    static inline const QString TitleText = QStringLiteral("محصولات مرتبط");

    explicit CVShowPRelated(VCShowProduct *page, QWidget *parent = nullptr);
    ~CVShowPRelated() override;

    // The ids as the products-by-id request takes them ("[12,40]").
    void setupList(const QString &ids);

    // GetDataDelegate
    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override;
    void onError(int code) override;
    // DSProductDelegate: taps only; the strip does not page.
    void didSelectItem(platform::CollectionView *view, int index) override;

    [[nodiscard]] const QList<ObjProduct> &arr() const { return m_arr; }
    [[nodiscard]] DSProduct *ds() const { return m_ds; }
    [[nodiscard]] QLabel *lbl_title() const { return m_lblTitle; }
    [[nodiscard]] platform::CollectionView *collectionV() const { return m_collectionV; }

private:
    QPointer<VCShowProduct> m_myVC;
    QList<ObjProduct> m_arr;
    DSProduct *m_ds;
    QLabel *m_lblTitle;
    platform::CollectionView *m_collectionV;
};
