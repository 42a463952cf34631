#pragma once

#include "PostCell.h"

// A row of a blog post list: the post's picture on the leading side, its title beside it.
class CellBlogPost final : public PostCell
{
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("CellBlogPost");
    static constexpr int RowHeight = 96;

    explicit CellBlogPost(QWidget *parent = nullptr);

    [[nodiscard]] QLabel *title() const { return titleLabel(); }
    [[nodiscard]] platform::ImageView *img() const { return picture(); }
};
