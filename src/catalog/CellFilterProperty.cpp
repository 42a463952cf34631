/*
 * Builds a filter feature row: a wrapped title and a round badge counting the chosen options.
 * setCurrent switches the background and bold title of the feature whose options are open.
 */
#include "CellFilterProperty.h"

#include <core/AppSetting.h>

#include <platform/FlatLook.h>

#include <QHBoxLayout>
#include <QLabel>

CellFilterProperty::CellFilterProperty(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_lblTitle(new QLabel(this))
    , m_lblCount(new QLabel(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblCount->setObjectName(QStringLiteral("lblCount"));
    m_lblTitle->setWordWrap(true);
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_lblCount->setAlignment(Qt::AlignCenter);
    // A 22-pixel square with radius 11, half its side, makes the badge a circle.
    m_lblCount->setFixedSize(22, 22);
    // The badge stays hidden until setChosenCount gets a count above 0.
    m_lblCount->hide();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->addWidget(m_lblTitle, 1);
    row->addWidget(m_lblCount, 0);
    const AppSetting apps;
    apps.setAllFonts(m_lblTitle, 13);
    apps.setAllFonts(m_lblCount, 10);
    platform::FlatLook round;
    round.background = apps.getColor(ColorKey::GeneralActionBarBg);
    round.title = apps.getColor(ColorKey::GeneralActionBarText);
    round.radius = 11;
    round.applyTo(m_lblCount);
    setMinimumHeight(44);
    setAutoFillBackground(true);
    // A new row starts as not current, with the grey background.
    setCurrent(false);
}

void CellFilterProperty::setCurrent(bool current)
{
    m_current = current;
    QPalette palette = this->palette();
    // The current row is white and the others light grey.
    palette.setColor(QPalette::Window, current ? Qt::white : QColor(0xf0, 0xf0, 0xf0));
    setPalette(palette);
    QFont font = m_lblTitle->font();
    // Boldness follows the current flag, so it is also turned off when the flag clears.
    font.setBold(current);
    m_lblTitle->setFont(font);
}

void CellFilterProperty::setChosenCount(int count)
{
    m_lblCount->setText(QString::number(count));
    // A count of 0 or less hides the badge; its text is still set.
    m_lblCount->setVisible(count > 0);
}
