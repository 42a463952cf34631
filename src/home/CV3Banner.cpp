/*
 * A three-tile banner: tile 1 fills one half and tiles 2 and 3 are stacked in the other half.
 * Which side tile 1 takes is fixed at construction by isRight. setData reads three entries through
 * CVBanner::setEntries.
 */
#include "CV3Banner.h"

#include <core/AppSetting.h>

#include <platform/ViewController.h>
#include <platform/Window.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

CV3Banner::CV3Banner(bool isRight, QWidget *parent)
    : CVBanner(parent)
    , m_isRightB(isRight)
{
    platform::Screen::whenSized(this, [this] {
        const int width = platform::Screen::width();
        // The banner is square, as wide as the screen.
        setFixedSize(width, width);
    });
    makeTiles(3);
    // Tiles 2 and 3 share one column with a two-pixel gap.
    auto *stacked = new QVBoxLayout;
    stacked->setSpacing(2);
    stacked->addWidget(m_tiles.at(1).container);
    stacked->addWidget(m_tiles.at(2).container);
    // Right to left: what is added first lies on the right.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Both halves get stretch 1, so the tall tile and the stacked pair are equally wide.
    if (m_isRightB) {
        layout->addWidget(m_tiles.at(0).container, 1);
        layout->addLayout(stacked, 1);
    } else {
        layout->addLayout(stacked, 1);
        layout->addWidget(m_tiles.at(0).container, 1);
    }
    AppSetting().setAllFonts(this, 12);
}

bool CV3Banner::setData(const QJsonObject &block)
{
    // Three pictures, read from the same list name as four.
    return setEntries(block, QStringLiteral("banner4"),
                      m_isRightB ? QStringLiteral("Banner*3 right")
                                 : QStringLiteral("Banner*3 left"));
}
