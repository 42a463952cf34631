/*
 * Holds the parts shared by both category cells: a caption label, a picture and a glyph label in
 * the same place. showCategory and showAllItems each show one of the picture and the glyph and
 * hide the other. The subclasses only lay these views out.
 */
#include "CategoryCell.h"

#include <core/AppSetting.h>

#include <platform/FitLabel.h>
#include <platform/IconFont.h>
#include <platform/ImageView.h>

#include <QLabel>

CategoryCell::CategoryCell(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_lbl(new platform::FitLabel(this))
    , m_img(new platform::ImageView(this))
    , m_glyph(new QLabel(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_lbl->setObjectName(QStringLiteral("lbl"));
    m_img->setObjectName(QStringLiteral("img"));
    m_lbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_img->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_img->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_img->setCornerRadius(6);
    m_glyph->setObjectName(QStringLiteral("allItemsGlyph"));
    m_glyph->setAlignment(Qt::AlignCenter);
    m_glyph->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // A new cell starts in the category state, with the glyph hidden.
    m_glyph->hide();

    const AppSetting apps;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    QPalette glyph = m_glyph->palette();
    // The glyph takes the action bar's colour from the app settings.
    glyph.setColor(QPalette::WindowText, apps.getColor(ColorKey::GeneralActionBarBg));
    m_glyph->setPalette(glyph);
    m_glyph->setFont(platform::IconFont::font(30));
    m_glyph->setText(platform::IconFont::glyph(QStringLiteral("fa-th-large")));
}

void CategoryCell::showCategory(const QString &name, const QUrl &picture)
{
    m_lbl->setText(name);
    m_glyph->hide();
    // The picture is shown again, because a reused cell may last have been an all-items row.
    m_img->show();
    m_img->setImage(picture);
}

void CategoryCell::showAllItems(const QString &caption)
{
    m_lbl->setText(caption);
    m_img->hide();
    m_glyph->show();
}

bool CategoryCell::isAllItems() const
{
    // Visibility is checked relative to the cell, so the answer holds even while the cell itself
    // is off screen.
    return m_glyph->isVisibleTo(const_cast<CategoryCell *>(this));
}
