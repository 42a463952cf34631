#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace platform {

class ScrollIndicator;

// A page that stacks views from top to bottom in a vertical scroll area. Each view keeps its
// own size (its fixed or resized size) and is centred horizontally; a view that changes its
// size re-lays the page; an added view only goes below the others (building a page of n views
// costs n placings, not n squared). The customer scrolls it by
// dragging anywhere on it, on its views included (with momentum, see KineticScroll), and with the
// wheel; a thin indicator shows the position while it moves.
class LinearLayout : public QWidget
{
    Q_OBJECT
public:
    explicit LinearLayout(QWidget *parent = nullptr);
    ~LinearLayout() override;

    // Takes ownership. padding is the room around the view in Qt's order (left, top, right,
    // bottom): a (top, left, bottom, right) padding t, l, b, r is QMargins(l, t, r, b).
    void addView(QWidget *view, QMargins padding = {});
    // Takes the views off the page and deletes them later.
    void removeAllViews();
    [[nodiscard]] QList<QWidget *> views() const;
    // An extra offset of all content.
    void setLayoutOffset(QPoint offset);
    [[nodiscard]] QPoint layoutOffset() const { return m_offset; }
    // The height the views use so far, their paddings included (without the layout offset).
    [[nodiscard]] int usedHeight() const;
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scrollArea; }
    void setBackgroundColor(const QColor &color);
    [[nodiscard]] QPoint contentOffset() const;
    void setContentOffset(QPoint offset);
    // Room below the last view, so that it can scroll above what covers the page's lower part
    // (a picker's wheel); none by default.
    void setBottomInset(int height);
    [[nodiscard]] int bottomInset() const { return m_bottomInset; }

signals:
    // The page's content offset changed: by a drag, a fling, the wheel, the scroll bar or
    // code.
    void contentOffsetChanged(QPoint oldOffset, QPoint newOffset);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Entry
    {
        QPointer<QWidget> view;
        QMargins padding;
    };

    void relayout();
    // Puts the view below the ones placed so far.
    void placeAtEnd(const Entry &entry);
    // The content as tall as the views placed.
    void fitContent();
    void contentMoved(int value);

    QScrollArea *m_scrollArea;
    QWidget *m_content;
    ScrollIndicator *m_indicator;
    QList<Entry> m_entries;
    QPoint m_offset;
    int m_bottomInset = 0;
    int m_scrollValue = 0;
    bool m_inRelayout = false;
    int m_end = 0; // the bottom of the views placed so far
};

} // namespace platform
