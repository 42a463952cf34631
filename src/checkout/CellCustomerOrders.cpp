/*
 * Lays out one order row as a two-by-two grid: number over date, and status over total. The whole
 * cell is then handed to setAllFonts at size 15.
 */
#include "CellCustomerOrders.h"

#include <core/AppSetting.h>

#include <QGridLayout>
#include <QLabel>

CellCustomerOrders::CellCustomerOrders(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_lblDate(new QLabel(this))
    , m_lblStatus(new QLabel(this))
    , m_lblTotal(new QLabel(this))
    , m_lblFaktor(new QLabel(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_lblDate->setObjectName(QStringLiteral("lbl_date"));
    m_lblStatus->setObjectName(QStringLiteral("lbl_status"));
    m_lblTotal->setObjectName(QStringLiteral("lbl_total"));
    m_lblFaktor->setObjectName(QStringLiteral("lbl_faktor"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setVerticalSpacing(6);
    // Under right to left, column 0 and the leading edge are on the right, so the number and date
    // sit at the right and the status and total at the left.
    grid->addWidget(m_lblFaktor, 0, 0, Qt::AlignLeading);
    grid->addWidget(m_lblStatus, 0, 1, Qt::AlignTrailing);
    grid->addWidget(m_lblDate, 1, 0, Qt::AlignLeading);
    grid->addWidget(m_lblTotal, 1, 1, Qt::AlignTrailing);
    AppSetting().setAllFonts(this, 15);
}
