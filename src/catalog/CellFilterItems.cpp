/*
 * Builds a filter option row with a check glyph and a wrapped title. setChosen keeps the stored
 * flag, the glyph and its colour in step.
 */
#include "CellFilterItems.h"

#include <core/AppSetting.h>

#include <platform/IconFont.h>

#include <QHBoxLayout>
#include <QLabel>

CellFilterItems::CellFilterItems(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_lblTitle(new QLabel(this))
    , m_check(new QLabel(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_check->setObjectName(QStringLiteral("check"));
    m_lblTitle->setWordWrap(true);
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_check->setFont(platform::IconFont::font(18));
    // A fixed width keeps titles aligned whichever glyph is showing.
    m_check->setFixedWidth(24);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);
    row->addWidget(m_check, 0);
    row->addWidget(m_lblTitle, 1);
    AppSetting().setAllFonts(m_lblTitle, 13);
    setMinimumHeight(44);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    // This call gives a new cell its unchecked glyph and grey colour.
    setChosen(false);
}

void CellFilterItems::setChosen(bool chosen)
{
    m_chosen = chosen;
    // The checked glyph takes the action bar colour and the unchecked one a grey.
    m_check->setText(platform::IconFont::glyph(chosen ? QStringLiteral("fa-check-square")
                                                      : QStringLiteral("fa-square-o")));
    QPalette palette = m_check->palette();
    palette.setColor(QPalette::WindowText,
                     chosen ? AppSetting().getColor(ColorKey::GeneralActionBarBg)
                            : QColor(0x9e, 0x9e, 0x9e));
    m_check->setPalette(palette);
}
