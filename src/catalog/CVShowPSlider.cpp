/*
 * Shows the product's pictures as a slide show filling the widget on the gallery colour. setup
 * stores the addresses, turns each into a picture URL, sets the timing and fit, and starts the
 * show. Taps come back through the slide show's onTap and leave as pictureTapped with the
 * picture's index.
 */
#include "CVShowPSlider.h"

#include <core/AppSetting.h>
#include <core/LInkMaker.h>

#include <platform/SlideShow.h>
#include <platform/Window.h>

#include <QVBoxLayout>

#include <cmath>

CVShowPSlider::CVShowPSlider(QWidget *parent)
    : QWidget(parent)
    , m_slideshow(new platform::SlideShow(this))
{
    setObjectName(QStringLiteral("CVShowPSlider"));
    // As wide as the screen at every size of the window.
    platform::Screen::whenSized(this, [this] {
        const int W = platform::Screen::width();
        // 0.828 of the width, rounded: a 375-pixel screen gives 310.5, so 311.
        setFixedSize(W, int(std::lround(0.828 * W)));
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slideshow);
    m_slideshow->setObjectName(QStringLiteral("slideshow"));

    const QColor gallery = AppSetting().getColor(ColorKey::ProductGalleryBg);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, gallery);
    setPalette(palette);
    setAutoFillBackground(true);
    m_slideshow->onTap = [this](int index) { emit pictureTapped(index); };
}

void CVShowPSlider::setup(const QStringList &addresses)
{
    m_arrPic = addresses;
    // Preloading is asked for before the slide show gets its addresses.
    AppSetting().preloadImages(addresses);
    // Cleared, so a second setup replaces the pictures instead of adding to them.
    m_datasource.clear();
    for (const QString &address : addresses)
        m_datasource.append(LInkMaker::pictureUrl(address));
    // Times in milliseconds: 4 s between pictures, a 0.5 s slide, 5 s before the first change.
    m_slideshow->setSlideshowInterval(4000);
    m_slideshow->setTransitionDuration(500);
    m_slideshow->setInitialDelay(5000);
    // AspectFit shows each picture whole, with the white set below around it.
    m_slideshow->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_slideshow->setImageAddresses(m_datasource);
    // The pictures stand on white.
    QPalette palette = m_slideshow->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_slideshow->setPalette(palette);
    m_slideshow->setAutoFillBackground(true);
    m_slideshow->start();
}
