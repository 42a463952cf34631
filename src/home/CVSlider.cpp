/*
 * Builds the main page's slide show from a list of slides. setup turns each slide's "pic" into a
 * picture address for the platform slide show and keeps the slides in the same order. A tap's
 * index therefore finds its slide again in m_arr, whose "action" code and "value" are run through
 * the shop actions.
 */
#include "CVSlider.h"

#include "ShopActions.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>

#include <platform/ImageView.h>
#include <platform/SlideShow.h>
#include <platform/ViewController.h>
#include <platform/Window.h>

#include <QStringList>
#include <QVBoxLayout>

namespace {
constexpr int kIntervalMs = 4000;
constexpr int kTransitionMs = 500;
constexpr int kStartDelayMs = 5000;
} // namespace

CVSlider::CVSlider(QWidget *parent)
    : QWidget(parent)
    , m_slideshow(new platform::SlideShow(this))
{
    // Half as tall as the screen is wide, set once the screen size is known: a width of 360 gives
    // 360 by 180.
    platform::Screen::whenSized(this, [this] {
        const int width = platform::Screen::width();
        setFixedSize(width, width / 2);
    });
    m_slideshow->setObjectName(QStringLiteral("slideshow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slideshow);
}

void CVSlider::setup(const QJsonArray &slides)
{
    m_dic = slides;
    // Cleared first so that a second setup replaces the slides rather than adding to them; index i
    // of m_datasource and m_arr is slide i.
    m_datasource.clear();
    m_arr = QJsonArray();
    QStringList pictures;
    for (const QJsonValue &slide : slides) {
        const QString pic = json::text(slide, QStringLiteral("pic"));
        pictures.append(pic);
        m_datasource.append(LInkMaker::pictureUrl(pic));
        m_arr.append(slide);
    }
    AppSetting().preloadImages(pictures);

    m_slideshow->setImageAddresses(m_datasource);
    m_slideshow->setSlideshowInterval(kIntervalMs);
    m_slideshow->setTransitionDuration(kTransitionMs);
    m_slideshow->setContentMode(platform::ImageView::ContentMode::ScaleToFill);
    m_slideshow->onTap = [this](int index) { slideShowDidClick(index); };
    // Nothing moves for the first 5 seconds; the start then changes the picture at once.
    m_slideshow->setInitialDelay(kStartDelayMs);
    m_slideshow->start();
}

void CVSlider::slideShowDidClick(int index)
{
    const QJsonValue slide = json::at(m_arr, index);
    doAction(json::integer(slide, QStringLiteral("action")),
             json::text(slide, QStringLiteral("value")));
}

void CVSlider::doAction(int code, const QString &value)
{
    shopaction::run(this, shopaction::slideAction(code, value));
}

void CVSlider::clickNext()
{
    m_slideshow->next();
}
