/*
 * Lays out an order cell as a right-to-left column, with the code label above the other, and sets
 * its fonts to size 15 through the settings.
 */
#include "CellUnRegOrder.h"

#include <core/AppSetting.h>

#include <QLabel>
#include <QVBoxLayout>

CellUnRegOrder::CellUnRegOrder(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_lblRah(new QLabel(this))
    , m_lblCode(new QLabel(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_lblRah->setObjectName(QStringLiteral("lbl_rah"));
    m_lblCode->setObjectName(QStringLiteral("lbl_code"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    column->addWidget(m_lblCode);
    column->addWidget(m_lblRah);
    AppSetting().setAllFonts(this, 15);
}
