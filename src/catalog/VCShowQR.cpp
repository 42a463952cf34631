/*
 * Shows a square image view, screen width less 60 on a side, centred with twice as much stretch
 * below it as above, and fills it with a QR code of m_data.
 */
#include "VCShowQR.h"

#include <platform/ImageView.h>
#include <platform/QrImage.h>
#include <platform/Window.h>

#include <QVBoxLayout>

VCShowQR::VCShowQR(QWidget *parent)
    : platform::ViewController(parent)
    , m_imgQR(new platform::ImageView(this))
{
    m_imgQR->setObjectName(QStringLiteral("imgQR"));
    const int side = platform::Screen::width() - 60;
    m_imgQR->setFixedSize(side, side);
    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(m_imgQR, 0, Qt::AlignHCenter);
    column->addStretch(2);
}

void VCShowQR::viewDidAppear()
{
    const QImage code = platform::QrImage::make(m_data);
    // The code is scaled to the view's fixed square before it is set.
    m_imgQR->setImage(platform::QrImage::scaled(code, m_imgQR->size()));
    m_imgQR->setContentMode(platform::ImageView::ContentMode::AspectFit);
}
