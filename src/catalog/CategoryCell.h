#pragma once

#include <platform/CollectionView.h>

#include <QString>
#include <QUrl>

class QLabel;
namespace platform {
class FitLabel;
class ImageView;
} // namespace platform

// What both cells of the category browsers show: a category's caption and picture, or the
// all-items row (a caption and a list glyph in place of the picture). CellCat1 and CellCat2
// only arrange the two views.
class CategoryCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CategoryCell(QWidget *parent = nullptr);

    // A category: its name and its picture ("placeholder.png" until the picture arrives).
    void showCategory(const QString &name, const QUrl &picture);
    // The all-items row of a category.
    void showAllItems(const QString &caption);
    [[nodiscard]] bool isAllItems() const;

    [[nodiscard]] platform::FitLabel *lbl() const { return m_lbl; }
    [[nodiscard]] platform::ImageView *img() const { return m_img; }

protected:
    // The glyph that stands in the picture's place on the all-items row.
    [[nodiscard]] QLabel *allItemsGlyph() const { return m_glyph; }

private:
    platform::FitLabel *m_lbl;
    platform::ImageView *m_img;
    QLabel *m_glyph;
};
