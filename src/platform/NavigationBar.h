#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace platform {

class BarButtonItem;

// The bar above the screens of a navigation controller: leading ("left") items, trailing
// ("right") items and the title in the room between them: centred on the bar where it fits
// there, else moved towards the side with more room, else elided. In right-to-left layout the
// leading side is the right. An item's badge is a bubble on the item's top corner.
class NavigationBar final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 44;

    explicit NavigationBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    [[nodiscard]] QString title() const;
    // Where the title is drawn and the text drawn there (elided when the room is short).
    [[nodiscard]] QRect titleGeometry() const;
    [[nodiscard]] QString shownTitle() const;

    void setItems(const QList<BarButtonItem *> &left, const QList<BarButtonItem *> &right);
    // Room the title leaves free beside the items at the bar's left end, for a widget that
    // stands in the bar over the screens (the preview build's way back); none by default.
    void setLeftClearance(int width);
    [[nodiscard]] int leftClearance() const { return m_leftClearance; }
    [[nodiscard]] QList<BarButtonItem *> leftItems() const;
    [[nodiscard]] QList<BarButtonItem *> rightItems() const;

    void setBackgroundColor(const QColor &color);
    [[nodiscard]] QColor backgroundColor() const { return m_background; }
    void setTitleColor(const QColor &color);
    [[nodiscard]] QColor titleColor() const { return m_titleColor; }
    void setTitleFont(const QFont &font);
    [[nodiscard]] QFont titleFont() const;
    // Colour and font of items that name none of their own.
    void setItemColor(const QColor &color);
    [[nodiscard]] QColor itemColor() const { return m_itemColor; }
    void setItemFont(const QFont &font);
    [[nodiscard]] QFont itemFont() const { return m_itemFont; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Button
    {
        QPointer<BarButtonItem> item;
        QToolButton *button = nullptr;
        QWidget *badge = nullptr;
    };

    Button makeButton(BarButtonItem *item);
    void styleButton(const Button &button);
    void restyleAll();
    void relayout();
    [[nodiscard]] static QList<BarButtonItem *> itemsOf(const QList<Button> &buttons);

    void dropButtons(QList<Button> &buttons);
    void placeBadge(const Button &button);
    void placeTitle(int leadingWidth, int trailingWidth);

    QLabel *m_title = nullptr;
    QString m_titleText;
    int m_leftClearance = 0;
    QList<Button> m_left;
    QList<Button> m_right;
    QColor m_background = QColor(0xF7, 0xF7, 0xF7);
    QColor m_titleColor = Qt::black;
    QColor m_itemColor = QColor(0x00, 0x7A, 0xFF);
    QFont m_itemFont;
};

} // namespace platform
