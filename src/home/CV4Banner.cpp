/*
 * A four-tile square banner laid out in a two-by-two grid; setData reads four entries from
 * "banner4" through CVBanner::setEntries.
 */
#include "CV4Banner.h"

#include <core/AppSetting.h>

#include <platform/ViewController.h>
#include <platform/Window.h>

#include <QGridLayout>

CV4Banner::CV4Banner(QWidget *parent)
    : CVBanner(parent)
{
    platform::Screen::whenSized(this, [this] {
        const int width = platform::Screen::width();
        setFixedSize(width, width);
    });
    makeTiles(4);
    // Right to left: pictures 1 and 2 on the top row, 1 on the right.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    for (int i = 0; i < m_tiles.size(); ++i)
        grid->addWidget(m_tiles.at(i).container, i / 2, i % 2);
    AppSetting().setAllFonts(this, 12);
}

bool CV4Banner::setData(const QJsonObject &block)
{
    return setEntries(block, QStringLiteral("banner4"), QStringLiteral("Banner*4"));
}
