#pragma once

#include "ImageView.h"
#include "PressTracker.h"

#include <QList>
#include <QPoint>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace platform {

class Timer;

// Pictures that change by themselves: the first change comes after the initial delay (a
// start shows the next picture at once), then one every interval after each slide
// transition. Pictures come through the ImageLoader with a placeholder until loaded.
// A swipe changes the picture, as does a notch of the mouse wheel tilted towards the reading
// end (or turned towards the customer, with Shift or where no page around the show scrolls):
// the next one; at the first or last picture the wheel goes on to the page around the show.
// A tap reports the current index.
class SlideShow : public QWidget
{
    Q_OBJECT
public:
    explicit SlideShow(QWidget *parent = nullptr);
    ~SlideShow() override;

    void setImageAddresses(const QList<QUrl> &addresses);
    // Delay between changes (4000 ms).
    void setSlideshowInterval(int ms);
    // First change after this delay (5000 ms).
    void setInitialDelay(int ms);
    // Length of the horizontal slide (500 ms).
    void setTransitionDuration(int ms);
    void setContentMode(ImageView::ContentMode mode);
    void start();
    void stop();
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] int currentIndex() const { return m_index; }
    [[nodiscard]] int count() const { return static_cast<int>(m_addresses.size()); }
    // Wrap around; with fewer than two pictures nothing changes.
    void next();
    void previous();
    // Shows that picture at once, without a slide and without reports (an index out of range
    // does nothing).
    void setCurrentIndex(int index);
    // As a tap on the current picture.
    void tap();
    std::function<void(int index)> onTap;
    // Before and after each change to the next (direction 1) or the previous (-1) picture;
    // the index is the picture that comes.
    std::function<void(int index, int direction)> onWillShow;
    std::function<void(int index, int direction)> onDidShow;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void showIndex(int index, int direction);
    void placeViews(qreal progress);
    void endTransition();

    QList<QUrl> m_addresses;
    int m_index = 0;
    int m_interval = 4000;
    int m_initialDelay = 5000;
    int m_transition = 500;
    bool m_running = false;
    ImageView *m_current;
    ImageView *m_incoming;
    Timer *m_changeTimer;
    Timer *m_transitionTimer;
    int m_direction = 1;
    int m_step = 0;
    qreal m_progress = 1.0;
    bool m_waitingForStart = false;
    PressTracker m_press;
    int m_wheelTurn = 0; // eighths of a degree turned towards the next change
};

} // namespace platform
