/*
 * Builds a review row as a grid. The name and the date share the first row, and the text spans
 * both columns below them. All three labels are plain text, and the name is bold.
 */
#include "CellComment.h"

#include <core/AppSetting.h>

#include <QGridLayout>
#include <QLabel>

CellComment::CellComment(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_lblName(new QLabel(this))
    , m_lblTime(new QLabel(this))
    , m_lblContent(new QLabel(this))
{
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    m_lblName->setObjectName(QStringLiteral("lbl_name"));
    m_lblTime->setObjectName(QStringLiteral("lbl_time"));
    m_lblContent->setObjectName(QStringLiteral("lbl_content"));
    // Plain text makes any markup in names or reviews show as typed.
    for (QLabel *label : {m_lblName, m_lblTime, m_lblContent})
        label->setTextFormat(Qt::PlainText);
    m_lblName->setWordWrap(true);
    m_lblContent->setWordWrap(true);
    m_lblContent->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // Dates are digits and dashes: they read left to right whatever the row's direction.
    m_lblTime->setLayoutDirection(Qt::LeftToRight);
    m_lblTime->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette grey = m_lblTime->palette();
    grey.setColor(QPalette::WindowText, QColor(0x75, 0x75, 0x75));
    m_lblTime->setPalette(grey);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(14, 10, 14, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(m_lblName, 0, 0);
    // The date takes column 1 at the trailing edge.
    grid->addWidget(m_lblTime, 0, 1, Qt::AlignTrailing);
    // The text spans both columns of row 1.
    grid->addWidget(m_lblContent, 1, 0, 1, 2);
    // Only column 0 stretches, so the name takes the spare width and the date keeps its own size.
    grid->setColumnStretch(0, 1);

    const AppSetting apps;
    apps.setAllFonts(m_lblName, 10);
    apps.setAllFonts(m_lblTime, 10);
    apps.setAllFonts(m_lblContent, 11);
    // Bold is applied after setAllFonts, so it copies the size that call set.
    QFont bold = m_lblName->font();
    bold.setBold(true);
    m_lblName->setFont(bold);
}
