/*
 * Builds an attributes row: the name gets 35 per cent of the width and the options the rest, both
 * wrapped at font size 15. heightFor measures both texts with the same font and split to choose a
 * row height.
 */
#include "CellProperties.h"

#include <core/AppSetting.h>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {
constexpr int Margin = 8;
// The constructor and heightFor both use this share, so the measured height matches the laid-out
// row.
constexpr int NameShare = 35; // per cent of the row
constexpr int MinimumHeight = 44;
} // namespace

CellProperties::CellProperties(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_lblName(new QLabel(this))
    , m_lblProperties(new QLabel(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_lblName->setObjectName(QStringLiteral("lbl_name"));
    m_lblProperties->setObjectName(QStringLiteral("lbl_properties"));
    for (QLabel *label : {m_lblName, m_lblProperties}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(Margin, Margin, Margin, Margin);
    row->setSpacing(Margin);
    row->addWidget(m_lblName, NameShare);
    row->addWidget(m_lblProperties, 100 - NameShare);
    const AppSetting apps;
    apps.setAllFonts(m_lblName, 15);
    apps.setAllFonts(m_lblProperties, 15);
}

int CellProperties::heightFor(const QString &name, const QString &options, int width)
{
    const QFontMetrics metrics(AppSetting().getFont(15));
    // Three margins come off the width: two outer ones and the spacing. Width 360 leaves 336,
    // split 117 for the name and 218 for the options.
    const int inner = std::max(1, width - 3 * Margin);
    const auto textHeight = [&metrics](const QString &text, int w) {
        // The very tall rectangle leaves the height open, so only the width wraps the text.
        return metrics
            .boundingRect(QRect(0, 0, std::max(1, w), 100000), Qt::TextWordWrap | Qt::AlignLeading,
                          text)
            .height();
    };
    const int tallest = std::max(textHeight(name, inner * NameShare / 100),
                                 textHeight(options, inner * (100 - NameShare) / 100));
    // A row never goes below 44 pixels. Example: a tallest text of 60 gives 76.
    return std::max(MinimumHeight, tallest + 2 * Margin);
}
