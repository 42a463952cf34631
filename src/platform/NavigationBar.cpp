/*
 * Lays out and draws a fixed-height bar with a group of item buttons on each side and a title
 * label between them. setItems turns each non-null BarButtonItem into a QToolButton plus a red
 * badge bubble. styleButton copies the item's kind, text or icon, font, colour and badge onto
 * them. relayout then places the leading group, the trailing group and finally the title in the
 * room those groups leave. Items are held through QPointer, so a deleted item drops out of
 * leftItems, rightItems and the layout, and any change to items, colours, fonts, title, clearance
 * or size ends in a full relayout.
 */
#include "NavigationBar.h"

#include "BarButtonItem.h"
#include "FlatLook.h"

#include <QLabel>
#include <QTextDocument>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace platform {

namespace {

// Logical pixel sizes shared by relayout, placeBadge and placeTitle; kMargin is the inset of the
// first button from each end, and kSpacing is the gap after each button.
constexpr int kMargin = 8;
constexpr int kSpacing = 4;
constexpr int kGlyphSize = 24;
// Badge pills are this tall and never narrower, so a one-digit badge is a circle.
constexpr int kBadgeHeight = 16;
constexpr int kButtonPadding = 6;
constexpr int kTitleGap = 8; // between the title and the buttons beside it

// The bubble of an item's badge: white text on a red pill, as wide as its text needs.
class BadgeBubble final : public QWidget
{
public:
    // Starts hidden and lets mouse events through to the button beneath, so a tap on the badge
    // still presses the item; setText shows it only for non-empty text.
    explicit BadgeBubble(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("badge"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f = font();
        f.setPixelSize(11);
        f.setBold(true);
        setFont(f);
        hide();
    }

    void setText(const QString &text)
    {
        m_text = text;
        const int textWidth = fontMetrics().horizontalAdvance(text);
        // The width is the text plus 4 px on each side, but at least the height: a 20 px wide "12"
        // gives 28 x 16, and a 5 px "3" gives 16 x 16.
        resize(std::max(kBadgeHeight, textWidth + 8), kBadgeHeight);
        setVisible(!text.isEmpty());
        update();
    }
    [[nodiscard]] QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xE5, 0x39, 0x35));
        // The half-pixel inset keeps the antialiased edge inside the widget, and a radius of half
        // the height rounds the ends fully.
        const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

} // namespace

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
{
    setObjectName(QStringLiteral("navigationBar"));
    // Right-to-left by default, so leading ("left") items sit on the right unless a caller sets
    // another direction.
    setLayoutDirection(Qt::RightToLeft);
    setFixedHeight(Height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QStringLiteral("navigationTitle"));
    QFont font = m_title->font();
    font.setPointSizeF(15);
    m_title->setFont(font);
    // Items without a font of their own use the title's font at 15 points until setItemFont
    // replaces it.
    m_itemFont = font;
    // Pushes the default title colour into the label's palette.
    setTitleColor(m_titleColor);
}

void NavigationBar::setTitle(const QString &title)
{
    // Keeps the full text; the label gets the possibly elided text in placeTitle.
    m_titleText = title;
    relayout();
}

QString NavigationBar::title() const
{
    return m_titleText;
}

void NavigationBar::setLeftClearance(int width)
{
    // An unchanged clearance skips the relayout.
    if (width == m_leftClearance)
        return;
    m_leftClearance = width;
    relayout();
}

QRect NavigationBar::titleGeometry() const
{
    return m_title->geometry();
}

QString NavigationBar::shownTitle() const
{
    return m_title->text();
}

void NavigationBar::dropButtons(QList<Button> &buttons)
{
    // Deleted later, not at once, so that a button whose own click led here (as a back tap that
    // pops a screen does) is not destroyed while its signal is still running.
    for (const Button &b : std::as_const(buttons)) {
        b.button->hide();
        b.button->deleteLater();
        b.badge->deleteLater();
    }
    buttons.clear();
}

void NavigationBar::setItems(const QList<BarButtonItem *> &left,
                             const QList<BarButtonItem *> &right)
{
    // The same items in the same order keep the existing buttons; the comparison is by pointer,
    // and leftItems and rightItems already omit deleted items.
    if (left == leftItems() && right == rightItems())
        return;
    dropButtons(m_left);
    dropButtons(m_right);
    // Null entries get no button and take no room.
    for (BarButtonItem *item : left) {
        if (item)
            m_left.append(makeButton(item));
    }
    for (BarButtonItem *item : right) {
        if (item)
            m_right.append(makeButton(item));
    }
    relayout();
}

QList<BarButtonItem *> NavigationBar::itemsOf(const QList<Button> &buttons)
{
    QList<BarButtonItem *> out;
    // Deleted items (null QPointer) are left out.
    for (const Button &b : buttons) {
        if (b.item)
            out.append(b.item);
    }
    return out;
}

QList<BarButtonItem *> NavigationBar::leftItems() const
{
    return itemsOf(m_left);
}

QList<BarButtonItem *> NavigationBar::rightItems() const
{
    return itemsOf(m_right);
}

NavigationBar::Button NavigationBar::makeButton(BarButtonItem *item)
{
    // The button and badge are children of the bar, so they are destroyed with it even if never
    // dropped.
    Button b{item, new QToolButton(this), new BadgeBubble(this)};
    b.button->setObjectName(item->objectName());
    b.button->setAutoRaise(true);
    b.button->setFocusPolicy(Qt::NoFocus);
    b.button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The click handler checks the guard, so a click after the item is deleted does nothing.
    QPointer<BarButtonItem> guard(item);
    connect(b.button, &QToolButton::clicked, item, [guard] {
        if (guard)
            guard->tap();
    });
    QToolButton *button = b.button;
    QWidget *badge = b.badge;
    // The button is the connection's context, so the connection ends when dropButtons deletes the
    // button; a change restyles only this button, then lays out the whole bar because its width
    // may have changed.
    connect(item, &BarButtonItem::changed, button, [this, guard, button, badge] {
        styleButton({guard, button, badge});
        relayout();
    });
    // An item deleted while shown leaves an empty, inert button until the next update.
    connect(item, &QObject::destroyed, button, [button, badge] {
        button->hide();
        badge->hide();
    });
    styleButton(b);
    return b;
}

void NavigationBar::styleButton(const Button &b)
{
    BarButtonItem *item = b.item;
    if (!item)
        return;
    QToolButton *button = b.button;
    // Icon items show only the icon at 24 x 24 and clear any text; other items show only text and
    // clear the icon.
    if (item->kind() == BarButtonItem::Kind::Icon) {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIcon(item->icon());
        button->setIconSize(QSize(kGlyphSize, kGlyphSize));
        button->setText(QString());
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setIcon(QIcon());
        button->setText(item->text());
    }
    button->setFont(item->hasFont() ? item->font() : m_itemFont);
    button->setEnabled(item->isEnabled());
    // The item's own tint wins over the bar's item colour; a disabled item keeps the hue at 40% of
    // its opacity, so an opaque colour is drawn at alpha 0.4.
    QColor color = item->tintColor().isValid() ? item->tintColor() : m_itemColor;
    if (!item->isEnabled())
        color.setAlphaF(color.alphaF() * 0.4);
    FlatLook look;
    look.title = color;
    look.applyTo(button);
    button->adjustSize();
    button->setVisible(!item->isHidden());
    // A hidden item's badge gets empty text, which hides the bubble and makes placeBadge skip it.
    static_cast<BadgeBubble *>(b.badge)->setText(item->isHidden() ? QString() : item->badge());
}

void NavigationBar::restyleAll()
{
    for (const Button &b : std::as_const(m_left))
        styleButton(b);
    for (const Button &b : std::as_const(m_right))
        styleButton(b);
    // Restyling can change text widths, so the bar is laid out once more at the end.
    relayout();
}

void NavigationBar::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void NavigationBar::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, color);
    m_title->setPalette(pal);
}

void NavigationBar::setTitleFont(const QFont &font)
{
    m_title->setFont(font);
    relayout();
}

QFont NavigationBar::titleFont() const
{
    return m_title->font();
}

void NavigationBar::setItemColor(const QColor &color)
{
    m_itemColor = color;
    restyleAll();
}

void NavigationBar::setItemFont(const QFont &font)
{
    m_itemFont = font;
    restyleAll();
}

QSize NavigationBar::sizeHint() const
{
    // The height is always Height (44); only the width comes from QWidget.
    return {QWidget::sizeHint().width(), Height};
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

void NavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every resize recomputes all button, badge and title geometry.
    relayout();
}

void NavigationBar::placeBadge(const Button &b)
{
    auto *badge = static_cast<BadgeBubble *>(b.badge);
    // Hidden badges are not moved.
    if (badge->text().isEmpty())
        return;
    // Centred on the top trailing corner of the glyph (top right, mirrored for right to left).
    const QRect button = b.button->geometry();
    const int glyph = std::min(kGlyphSize, button.width());
    // The corner's y is (44 - 24) / 2 = 10, the glyph's top; the bubble's centre sits 2 px below
    // it.
    const QPoint corner(button.center().x() + glyph / 2, (Height - kGlyphSize) / 2);
    QRect bubble(QPoint(0, 0), badge->size());
    bubble.moveCenter(QPoint(corner.x(), corner.y() + 2));
    // visualRect mirrored the button but not this corner, so the bubble is reflected around the
    // button's centre: with the centre at x 100, a 16 px bubble centred near 112 moves to centre
    // near 88.
    if (isRightToLeft())
        bubble.moveLeft(2 * button.center().x() - bubble.right());
    // Keeps the bubble inside the bar horizontally and at least 2 px below its top edge.
    bubble.moveLeft(std::clamp(bubble.left(), 0, std::max(0, width() - bubble.width())));
    bubble.moveTop(std::max(2, bubble.top()));
    badge->setGeometry(bubble);
    badge->raise();
}

void NavigationBar::placeTitle(int leadingWidth, int trailingWidth)
{
    // Logical positions from the leading edge; the room lies between the two groups.
    const int barWidth = width();
    // The left end is the trailing one in right-to-left layout.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // Left clearance belongs to the leading side in left-to-right layout and to the trailing side
    // in right-to-left. roomEnd never falls below roomStart, so room is at least 0.
    const int roomStart = leadingWidth + kTitleGap + (rightToLeft ? 0 : m_leftClearance);
    const int roomEnd = std::max(roomStart, barWidth - trailingWidth - kTitleGap -
                                                (rightToLeft ? m_leftClearance : 0));
    const int room = roomEnd - roomStart;
    const QFontMetrics metrics(m_title->font());
    const int natural = metrics.horizontalAdvance(m_titleText) + 2;

    QString shown = m_titleText;
    int textWidth = natural;
    if (natural > room) {
        // A few points of slack: shaping can make the drawn text a little wider.
        shown = metrics.elidedText(m_titleText, Qt::ElideRight, std::max(0, room - 4));
        // An elided title takes the whole room.
        textWidth = room;
    }
    // Centred on the bar when the room allows it, else as near the centre as it can be.
    const int centred = (barWidth - textWidth) / 2;
    // For example, in logical pixels, a bar of 400 with leadingWidth 100, trailingWidth 40 and no
    // clearance gives a room of 108..352. A 150 px title centres at 125, inside the room; a 220 px
    // title would centre at 90 and is clamped to 108.
    const int x = std::clamp(centred, roomStart, std::max(roomStart, roomEnd - textWidth));
    m_title->setText(shown);
    // The whole title as a tip; Qt would take a tip that looks like HTML for HTML.
    m_title->setToolTip(shown == m_titleText ? QString() : Qt::convertFromPlainText(m_titleText));
    // Elision into a very small room can leave no text, and then the label is hidden.
    m_title->setVisible(!shown.isEmpty());
    const QRect logical(x, 0, textWidth, Height);
    m_title->setGeometry(QStyle::visualRect(layoutDirection(), rect(), logical));
}

void NavigationBar::relayout()
{
    // Logical positions from the leading edge, mirrored for right-to-left by visualRect.
    const QRect bar = rect();
    // Lays out one group and returns how far it reaches from its end: kMargin plus each shown
    // button's width and kSpacing. One 36 px button gives 8 + 36 + 4 = 48.
    const auto place = [&](const QList<Button> &buttons, bool leading) {
        int offset = kMargin;
        for (const Button &b : buttons) {
            // Hidden and deleted items take no room.
            if (!b.item || b.item->isHidden())
                continue;
            // As wide as the glyph or text with a little room, never narrower than a finger.
            const int content =
                b.item->kind() == BarButtonItem::Kind::Icon
                    ? kGlyphSize
                    : QFontMetrics(b.button->font()).horizontalAdvance(b.button->text());
            // The minimum width is Height - 8 = 36; an icon needs 24 + 12 = 36, and a 40 px text
            // needs 52.
            const QSize size(std::max(content + 2 * kButtonPadding, Height - 8), Height);
            // Leading buttons grow inward from the start edge, trailing ones from the end edge.
            const int x = leading ? offset : bar.width() - offset - size.width();
            const QRect logical(QPoint(x, 0), size);
            b.button->setGeometry(QStyle::visualRect(layoutDirection(), bar, logical));
            // Comes after setGeometry, because placeBadge reads the button's geometry.
            placeBadge(b);
            offset += size.width() + kSpacing;
        }
        return offset;
    };
    const int leadingWidth = place(m_left, true);
    const int trailingWidth = place(m_right, false);
    // The title goes last because its room depends on the widths of both groups.
    placeTitle(leadingWidth, trailingWidth);
}

} // namespace platform
