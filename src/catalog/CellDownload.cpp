/*
 * Builds a white row at least 52 pixels tall: a tinted download glyph, then the file's wrapped
 * name taking the rest of the width.
 */
#include "CellDownload.h"

#include <core/AppSetting.h>

#include <platform/IconFont.h>

#include <QHBoxLayout>
#include <QLabel>

CellDownload::CellDownload(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_lblName(new QLabel(this))
{
    setLayoutDirection(Qt::RightToLeft);
    setMinimumHeight(52);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    m_lblName->setObjectName(QStringLiteral("lbl_name"));
    m_lblName->setWordWrap(true);
    m_lblName->setTextFormat(Qt::PlainText);
    auto *glyph = new QLabel(platform::IconFont::glyph(QStringLiteral("fa-download")), this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(12);
    row->addWidget(glyph, 0);
    // Stretch 1 gives the name all the spare width; the glyph keeps its own size.
    row->addWidget(m_lblName, 1);
    const AppSetting apps;
    apps.setAllFonts(this, 12);
    // This call comes after setAllFonts on the whole cell, so the icon font is what the glyph
    // keeps.
    glyph->setFont(platform::IconFont::font(18));
    QPalette tint = glyph->palette();
    tint.setColor(QPalette::WindowText, apps.getColor(ColorKey::GeneralActionBarBg));
    glyph->setPalette(tint);
}
