/*
 * Builds and recycles one order line cell. The constructor names, sizes and colours its five child
 * widgets and lays them out in one right-to-left row. prepareForReuse returns them to a blank
 * state before the cell shows another item. The labels and picture are filled through the header's
 * getters, and the download mark stays hidden until it is shown.
 */
#include "CellOrderDetailItem.h"

#include <views/ViewStyle.h>

#include <core/AppSetting.h>

#include <platform/IconFont.h>
#include <platform/ImageView.h>

#include <QHBoxLayout>
#include <QLabel>

CellOrderDetailItem::CellOrderDetailItem(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_lblName(new QLabel(this))
    , m_lblQ(new QLabel(this))
    , m_lblTotal(new QLabel(this))
    , m_imgPic(new platform::ImageView(this))
    , m_lblDownload(new QLabel(platform::IconFont::glyph(QStringLiteral("fa-download")), this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_lblName->setObjectName(QStringLiteral("lbl_name"));
    m_lblQ->setObjectName(QStringLiteral("lbl_q"));
    m_lblTotal->setObjectName(QStringLiteral("lbl_total"));
    m_imgPic->setObjectName(QStringLiteral("img_pic"));
    m_lblDownload->setObjectName(QStringLiteral("lbl_download"));

    m_imgPic->setFixedSize(56, 56);
    m_imgPic->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_lblName->setWordWrap(true);
    // Ignored horizontally lets a long name wrap inside the stretch space instead of widening the
    // row past the fixed quantity and total columns.
    m_lblName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_lblQ->setAlignment(Qt::AlignCenter);
    m_lblQ->setFixedWidth(44);
    m_lblTotal->setAlignment(Qt::AlignCenter);
    m_lblTotal->setFixedWidth(96);
    m_lblDownload->setFixedWidth(28);
    m_lblDownload->hide();

    const AppSetting apps;
    apps.setAllFonts(this, 10);
    // This comes after setAllFonts, so the icon size set here is the one that is kept.
    m_lblDownload->setFont(platform::IconFont::font(20));
    const QColor text = ViewStyle::color(ColorKey::DetailPayItemText);
    ViewStyle::setBackground(this, ViewStyle::color(ColorKey::DetailPayItemBg));
    for (QLabel *label : {m_lblName, m_lblQ, m_lblTotal, m_lblDownload})
        ViewStyle::setTextColor(label, text);

    // Right-to-left, the first widget added sits at the right edge: picture, then name with the
    // download mark, then quantity, then total at the left, with 1-pixel lines in the text colour
    // between them.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    row->addWidget(m_imgPic);
    const auto separator = [this, &text, row](const char *name) {
        auto *line = new QWidget(this);
        line->setObjectName(QString::fromLatin1(name));
        line->setFixedWidth(1);
        ViewStyle::setBackground(line, text);
        row->addWidget(line);
    };
    separator("sep1");
    row->addWidget(m_lblName, 1);
    row->addWidget(m_lblDownload);
    separator("sep2");
    row->addWidget(m_lblQ);
    separator("sep3");
    row->addWidget(m_lblTotal);
}

void CellOrderDetailItem::prepareForReuse()
{
    m_lblName->clear();
    m_lblQ->clear();
    m_lblTotal->clear();
    m_lblDownload->hide();
    // An empty URL with the placeholder keeps a recycled cell from showing the previous item's
    // picture.
    m_imgPic->setImage(QUrl(), QStringLiteral("placeholder.png"));
}
