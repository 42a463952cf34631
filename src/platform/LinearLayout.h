#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace platform {

// A page that stacks views from top to bottom in a vertical scroll area. Each view keeps its
// own size (its fixed or resized size) and is centred horizontally; a view that changes its
// size re-lays the page.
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

signals:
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

    QScrollArea *m_scrollArea;
    QWidget *m_content;
    QList<Entry> m_entries;
    QPoint m_offset;
    bool m_inRelayout = false;
    bool m_dragging = false;
    qreal m_dragStartY = 0;
    int m_dragStartValue = 0;
    int m_reportedOffsetY = 0;
};

} // namespace platform
