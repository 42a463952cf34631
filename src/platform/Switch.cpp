/*
 * Draws a checkable button as a track and knob whose look follows m_position, a value from 0 to 1.
 * Checks set through setChecked land in checkStateSet, which puts the knob at its end at once. A
 * toggle through nextCheckState flips the state in the base class and then calls slide, which
 * animates m_position over 150 ms.
 */
#include "Switch.h"

#include <QPainter>
#include <QVariantAnimation>

namespace platform {

Switch::Switch(QWidget *parent)
    : QAbstractButton(parent)
    , m_animation(new QVariantAnimation(this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setDuration(150);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_position = v.toReal();
        update();
    });
}

void Switch::setOnTintColor(const QColor &color)
{
    m_onTint = color;
    update();
}

QSize Switch::sizeHint() const
{
    return {51, 31};
}

void Switch::checkStateSet()
{
    // Set by code: no animation.
    m_animation->stop();
    m_position = isChecked() ? 1 : 0;
    update();
}

void Switch::nextCheckState()
{
    // Runs first so slide reads the new checked state for its end value.
    QAbstractButton::nextCheckState();
    slide();
}

void Switch::slide()
{
    m_animation->stop();
    // Starts from the current position, so a slide interrupted midway reverses from where the knob
    // is.
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(isChecked() ? 1.0 : 0.0);
    m_animation->start();
}

void Switch::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const QColor off(0xE0, 0xE0, 0xE0);
    QColor fill = off;
    // Each channel blends from the grey toward the tint by m_position: at 0.5, a channel of 0xE0 =
    // 224 with a tint of 0x34 = 52 gives 138.
    fill.setRedF(off.redF() + (m_onTint.redF() - off.redF()) * m_position);
    fill.setGreenF(off.greenF() + (m_onTint.greenF() - off.greenF()) * m_position);
    fill.setBlueF(off.blueF() + (m_onTint.blueF() - off.blueF()) * m_position);
    if (!isEnabled())
        fill.setAlphaF(0.5f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const qreal knob = track.height() - 4;
    // At the hinted 51×31 the track is 49×29, the knob 25 and its travel 20.
    const qreal travel = track.width() - knob - 4;
    // On is the trailing end: the left in right-to-left layout.
    const qreal along = layoutDirection() == Qt::RightToLeft ? 1 - m_position : m_position;
    const QRectF knobRect(track.left() + 2 + travel * along, track.top() + 2, knob, knob);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(knobRect.translated(0, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
    if (hasFocus()) {
        painter.setPen(QPen(m_onTint.darker(130), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track, radius, radius);
    }
}

} // namespace platform
