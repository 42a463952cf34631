/*
 * A two-tile banner. makeTiles sets up the taps, and setData reads two entries from the "banner2"
 * list through CVBanner::setEntries.
 */
#include "CV2Banner.h"

#include <core/AppSetting.h>

#include <platform/ViewController.h>
#include <platform/Window.h>

#include <QHBoxLayout>

CV2Banner::CV2Banner(QWidget *parent)
    : CVBanner(parent)
{
    platform::Screen::whenSized(this, [this] {
        const int width = platform::Screen::width();
        // For example, a width of 360 gives 360 by 180.
        setFixedSize(width, width / 2);
    });
    makeTiles(2);
    // Right to left: the first picture on the right.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A two-pixel gap separates the pictures.
    layout->setSpacing(2);
    for (const Tile &tile : std::as_const(m_tiles))
        layout->addWidget(tile.container);
    AppSetting().setAllFonts(this, 12);
}

bool CV2Banner::setData(const QJsonObject &block)
{
    return setEntries(block, QStringLiteral("banner2"), QStringLiteral("Banner*2"));
}
