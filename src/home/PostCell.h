#pragma once

#include <platform/CollectionView.h>

#include <QJsonObject>

class QLabel;
namespace platform {
class ImageView;
} // namespace platform

// What every blog post cell shows: the post's title and its picture. The concrete cells
// (CellBlogPost rows of the blog, CellPost cells of the main page's post blocks) only arrange
// the two views and style them.
//
// A post without a picture (null or the empty text) shows the placeholder, so a reused cell never
// keeps the picture of the post it showed before.
class PostCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit PostCell(QWidget *parent = nullptr);

    void fill(const QJsonObject &post);
    void prepareForReuse() override;

    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    [[nodiscard]] platform::ImageView *picture() const { return m_picture; }

private:
    QLabel *m_title;
    platform::ImageView *m_picture;
};
