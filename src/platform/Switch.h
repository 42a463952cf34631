#pragma once

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

namespace platform {

// An on/off switch: a rounded track with a round knob that slides to the trailing side when
// on (the left in right-to-left layout), the track in the tint colour. A tap, Space or
// setChecked() flips it; toggled() reports the change.
class Switch final : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Switch(QWidget *parent = nullptr);

    void setOnTintColor(const QColor &color);
    [[nodiscard]] QColor onTintColor() const { return m_onTint; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void slide();

    QColor m_onTint = QColor(0x34, 0xC7, 0x59);
    // 0: off, 1: on.
    qreal m_position = 0;
    QVariantAnimation *m_animation;
};

} // namespace platform
