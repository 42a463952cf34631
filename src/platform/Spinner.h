#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

class Timer;

// A circular progress spinner: an arc that turns while it animates, centred in the area the
// spinner covers. Unless its owner places it (by hand or in a layout), it covers its parent
// and follows its size. Taps go through it. It is hidden while stopped.
class Spinner final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DefaultCircleSize = 25;

    explicit Spinner(QWidget *parent = nullptr);

    void startAnimating();
    void stopAnimating();
    [[nodiscard]] bool isAnimating() const;

    void setColor(const QColor &color);
    [[nodiscard]] QColor color() const { return m_color; }
    // Diameter of the circle in points.
    void setCircleSize(int size);
    [[nodiscard]] int circleSize() const { return m_circleSize; }
    // 0: an arc of fixed length; 1: an arc that grows and shrinks as it turns.
    void setStyle(int style);
    [[nodiscard]] int style() const { return m_style; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step();
    void coverParentIfUnplaced();

    Timer *m_timer = nullptr;
    QColor m_color = QColor(0x33, 0x33, 0x33);
    int m_circleSize = DefaultCircleSize;
    int m_style = 0;
    int m_frame = 0;
    QRect m_coverGeometry; // where the spinner last put itself over its parent
};

} // namespace platform
