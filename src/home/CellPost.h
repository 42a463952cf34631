#pragma once

#include "PostCell.h"

// A cell of the main page's post blocks: the post's picture above its title.
class CellPost final : public PostCell
{
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("CellPost");

    explicit CellPost(QWidget *parent = nullptr);

    [[nodiscard]] QLabel *lbl_title() const { return titleLabel(); }
    [[nodiscard]] platform::ImageView *img_pic() const { return picture(); }
};
