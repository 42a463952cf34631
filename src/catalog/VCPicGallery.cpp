/*
 * Shows a product's pictures in a SlideShow with a counter label under it. When there are no
 * pictures, a notice label takes the slide show's place. The opener sets arr_pic, start and
 * str_title before the view loads. viewDidLoad builds the widgets and colours, then setup turns
 * each address into a URL with LInkMaker::pictureUrl and hands the list to the slide show. setup
 * also hooks the slide show's callbacks, which log each move and refresh the counter after a
 * picture is shown. The arrow keys call the same next and previous steps as a swipe.
 */
#include "VCPicGallery.h"

#include <core/AppSetting.h>
#include <core/LInkMaker.h>

#include <platform/Log.h>
#include <platform/SlideShow.h>

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using platform::Log;

VCPicGallery::VCPicGallery(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    // StrongFocus lets the controller receive the arrow keys that keyPressEvent handles.
    setFocusPolicy(Qt::StrongFocus);
}

void VCPicGallery::viewDidLoad()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(8);
    m_slidShow = new platform::SlideShow(this);
    m_slidShow->setObjectName(QStringLiteral("slidShow"));
    m_lblCounter = new QLabel(this);
    m_lblCounter->setObjectName(QStringLiteral("lbl_counter"));
    m_lblCounter->setAlignment(Qt::AlignCenter);
    m_lblEmpty = new QLabel(NoPicturesText, this);
    m_lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    m_lblEmpty->setAlignment(Qt::AlignCenter);
    m_lblEmpty->setWordWrap(true);
    m_lblEmpty->hide();
    column->addWidget(m_slidShow, 1);
    column->addWidget(m_lblEmpty, 1);
    column->addWidget(m_lblCounter, 0);

    const AppSetting apps;
    apps.setAllFonts(this, 14);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, apps.getColor(ColorKey::ProductGalleryBg));
    setPalette(palette);
    setAutoFillBackground(true);

    setup();
    setTitle(m_strTitle);
}

void VCPicGallery::setup()
{
    // Cleared first so that a second call to setup does not append the pictures twice.
    m_datasource.clear();
    for (const QString &address : std::as_const(m_arrPic))
        m_datasource.append(LInkMaker::pictureUrl(address));
    m_slidShow->setSlideshowInterval(4000);
    m_slidShow->setTransitionDuration(500);
    m_slidShow->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_slidShow->setImageAddresses(m_datasource);
    // Not started: only the customer turns the pictures.
    m_slidShow->onWillShow = [this](int, int direction) {
        Log::write(QStringLiteral("%1 %2")
                       .arg(direction > 0 ? QStringLiteral("willShowNext")
                                          : QStringLiteral("willShowPrevious"))
                       .arg(m_slidShow->currentIndex()));
    };
    m_slidShow->onDidShow = [this](int, int direction) {
        Log::write(QStringLiteral("%1 %2")
                       .arg(direction > 0 ? QStringLiteral("didShowNext")
                                          : QStringLiteral("didShowPrevious"))
                       .arg(m_slidShow->currentIndex()));
        // The counter is refreshed after the move has finished, when currentIndex already names
        // the new picture.
        updateCounter();
    };
    m_slidShow->onTap = [this](int index) { Log::write(QStringLiteral("didTap %1").arg(index)); };
    // With no pictures, the slide show is hidden and m_lblEmpty, holding NoPicturesText, shows in
    // its place.
    const bool pictures = !m_datasource.isEmpty();
    m_slidShow->setVisible(pictures);
    m_lblEmpty->setVisible(!pictures);
    // A start outside the pictures falls back to the first one. For example, with 3 pictures a
    // start of 3 or of -1 shows index 0.
    m_slidShow->setCurrentIndex(m_start >= 0 && m_start < m_datasource.size() ? m_start : 0);
    updateCounter();
}

void VCPicGallery::updateCounter()
{
    // With no pictures the counter is left empty rather than reading "1/0".
    if (m_datasource.isEmpty()) {
        m_lblCounter->clear();
        return;
    }
    // The index is zero-based, so the third of five pictures reads "3/5"; m_arrPic and
    // m_datasource always have the same length.
    m_lblCounter->setText(
        QStringLiteral("%1/%2").arg(m_slidShow->currentIndex() + 1).arg(m_arrPic.size()));
}

void VCPicGallery::keyPressEvent(QKeyEvent *event)
{
    // Arrows turn the pictures as a swipe does: towards the reading end brings the next one.
    if (m_slidShow && event->key() == Qt::Key_Left) {
        m_slidShow->next();
        return;
    }
    if (m_slidShow && event->key() == Qt::Key_Right) {
        m_slidShow->previous();
        return;
    }
    // Other keys, and arrow keys pressed before viewDidLoad has built the slide show, go to the
    // base class.
    platform::ViewController::keyPressEvent(event);
}
