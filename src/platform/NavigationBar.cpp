#include "NavigationBar.h"

#include "BarButtonItem.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace platform {

namespace {
constexpr int kMargin = 8;
constexpr int kSpacing = 4;
} // namespace

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
{
    setObjectName(QStringLiteral("navigationBar"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedHeight(Height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QStringLiteral("navigationTitle"));
    QFont font = m_title->font();
    font.setPointSizeF(15);
    m_title->setFont(font);
    m_itemFont = font;
    setTitleColor(m_titleColor);
}

void NavigationBar::setTitle(const QString &title)
{
    m_title->setText(title);
    relayout();
}

QString NavigationBar::title() const
{
    return m_title->text();
}

void NavigationBar::setItems(const QList<BarButtonItem *> &left,
                             const QList<BarButtonItem *> &right)
{
    if (left == leftItems() && right == rightItems())
        return;
    for (const QList<Button> *side : {&m_left, &m_right}) {
        for (const Button &b : *side) {
            b.button->hide();
            b.button->deleteLater();
        }
    }
    m_left.clear();
    m_right.clear();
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
    Button b{item, new QToolButton(this)};
    b.button->setAutoRaise(true);
    b.button->setFocusPolicy(Qt::NoFocus);
    b.button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QPointer<BarButtonItem> guard(item);
    connect(b.button, &QToolButton::clicked, item, [guard] {
        if (guard)
            guard->tap();
    });
    QToolButton *button = b.button;
    connect(item, &BarButtonItem::changed, button, [this, guard, button] {
        styleButton({guard, button});
        relayout();
    });
    // An item deleted while shown leaves an empty, inert button until the next update.
    connect(item, &QObject::destroyed, button, [button] { button->hide(); });
    styleButton(b);
    b.button->show();
    return b;
}

void NavigationBar::styleButton(const Button &b)
{
    BarButtonItem *item = b.item;
    if (!item)
        return;
    QToolButton *button = b.button;
    if (item->kind() == BarButtonItem::Kind::Icon) {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIcon(item->icon());
        button->setIconSize(QSize(24, 24));
        button->setText(QString());
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setIcon(QIcon());
        button->setText(item->text());
    }
    button->setFont(item->hasFont() ? item->font() : m_itemFont);
    button->setEnabled(item->isEnabled());
    QColor color = item->tintColor().isValid() ? item->tintColor() : m_itemColor;
    if (!item->isEnabled())
        color.setAlphaF(color.alphaF() * 0.4);
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent;"
                                         " border: none; padding: 0px 4px; }")
                              .arg(color.name(QColor::HexArgb)));
    button->adjustSize();
}

void NavigationBar::restyleAll()
{
    for (const Button &b : std::as_const(m_left))
        styleButton(b);
    for (const Button &b : std::as_const(m_right))
        styleButton(b);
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
    relayout();
}

void NavigationBar::relayout()
{
    // Logical positions from the leading edge, mirrored for right-to-left by visualRect.
    const QRect bar = rect();
    const auto place = [&](const QList<Button> &buttons, bool leading) {
        int offset = kMargin;
        for (const Button &b : buttons) {
            if (!b.item)
                continue;
            const QSize size(std::max(b.button->sizeHint().width(), Height - 8), Height);
            const int x = leading ? offset : bar.width() - offset - size.width();
            const QRect logical(QPoint(x, 0), size);
            b.button->setGeometry(QStyle::visualRect(layoutDirection(), bar, logical));
            offset += size.width() + kSpacing;
        }
        return offset;
    };
    const int leadingWidth = place(m_left, true);
    const int trailingWidth = place(m_right, false);
    const int side = std::max(leadingWidth, trailingWidth);
    const int titleWidth = std::max(0, bar.width() - 2 * side);
    const QRect titleRect((bar.width() - titleWidth) / 2, 0, titleWidth, Height);
    m_title->setGeometry(titleRect);
}

} // namespace platform
