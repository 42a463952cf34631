#pragma once

#include "BlockHeader.h"

#include <views/DSProduct.h>
#include <core/ObjProduct.h>

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
namespace platform {
class CollectionView;
} // namespace platform

// A titled row of products that the main-page block carries itself (its "value" holds the
// "products" list); nothing is fetched.
class CVOtherProduct : public QWidget, public DSProductDelegate
{
    Q_OBJECT
public:
    // poffset is not used.
    CVOtherProduct(int poffset, QWidget *parent = nullptr);
    ~CVOtherProduct() override;

    // Title and products of the block. A "value" that is not an object with a "products" list
    // shows no products (logged); elements that are not product records are left out.
    virtual void setupList(const QJsonObject &block);

    [[nodiscard]] platform::CollectionView *collectionV() const { return m_collectionV; }
    [[nodiscard]] QLabel *lbl_title() const { return m_lblTitle; }
    [[nodiscard]] DSProduct *ds() const { return m_ds; }
    [[nodiscard]] const QList<ObjProduct> &arr() const { return m_arr; }

    // DSProductDelegate
    void basketChanged() override;
    void didSelectItem(platform::CollectionView *view, int index) override;

signals:
    // A product cell changed the basket: the page redraws its badge.
    void basketCountChanged();

protected:
    // The header line, title first; blocks with more to show add to it.
    [[nodiscard]] QHBoxLayout *headerLayout() const { return m_header; }
    // The block's name in log lines.
    [[nodiscard]] virtual QString blockName() const;

private:
    QList<ObjProduct> m_arr;
    DSProduct *m_ds = nullptr;
    platform::CollectionView *m_collectionV = nullptr;
    QLabel *m_lblTitle = nullptr;
    QHBoxLayout *m_header = nullptr;
    BlockHeader::Views m_views;
};
