#pragma once

#include <QWidget>

namespace platform {

class Timer;

// The thin bar along one edge of a scrolling view that shows which part of the content is in
// view and how much more there is. It appears while the content moves and goes away shortly
// after it stops. It lies over the view's children and lets the mouse through.
class ScrollIndicator final : public QWidget
{
    Q_OBJECT
public:
    // A child of view.
    explicit ScrollIndicator(QWidget *view);
    ~ScrollIndicator() override;

    // The content moved: offset from the start of the content (0 .. maxOffset) along the
    // axis. The bar lies along the view's bottom edge (Horizontal) or its trailing edge
    // (Vertical); right to left, a sideways offset of 0 shows it at the right end.
    void contentMoved(Qt::Orientation axis, int offset, int maxOffset);

    static constexpr int Thickness = 3;
    static constexpr int VisibleMs = 700;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Timer *m_hideTimer;
};

} // namespace platform
