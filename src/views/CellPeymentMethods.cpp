/*
 * A choice row with a picture, a name and a checkmark, laid out right to left. The checkmark's
 * glyph doubles as the chosen state: isChecked reads it back from the mark's text instead of
 * keeping a flag. Reuse clears the name and the mark; the picture is left for the next fill to
 * set.
 */
#include "CellPeymentMethods.h"

#include "ViewStyle.h"

#include <core/AppSetting.h>

#include <platform/FitLabel.h>
#include <platform/IconFont.h>
#include <platform/ImageView.h>

#include <QHBoxLayout>
#include <QLabel>

CellPeymentMethods::CellPeymentMethods(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_lbl(new platform::FitLabel(this))
    , m_img(new platform::ImageView(this))
    , m_check(new QLabel(platform::IconFont::glyph(QStringLiteral("fa-check")), this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_lbl->setObjectName(QStringLiteral("lbl"));
    m_img->setObjectName(QStringLiteral("img"));
    m_check->setObjectName(QStringLiteral("check"));
    // Ignored width lets a long name shrink into the room between picture and mark.
    m_lbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_img->setFixedSize(32, 32);
    m_img->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_check->setFont(platform::IconFont::font(16));
    m_check->setFixedWidth(24);
    ViewStyle::setTextColor(m_check, QColor(0x2E, 0x7D, 0x32));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 14, 6);
    row->setSpacing(10);
    row->addWidget(m_img);
    row->addWidget(m_lbl, 1);
    row->addWidget(m_check);
    AppSetting().setAllFonts(m_lbl, 12);
    // The mark is built with its glyph; this clears it so a new row starts unchosen.
    setChecked(false);
}

void CellPeymentMethods::setChecked(bool checked)
{
    // The mark keeps its room, so the text does not move when a row is chosen.
    m_check->setText(checked ? platform::IconFont::glyph(QStringLiteral("fa-check")) : QString());
}

bool CellPeymentMethods::isChecked() const
{
    // Empty text means unchosen, which holds while setChecked is the only writer of the mark's
    // text.
    return !m_check->text().isEmpty();
}

void CellPeymentMethods::prepareForReuse()
{
    m_lbl->clear();
    setChecked(false);
}
