#include "FlatLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include <algorithm>

namespace platform {

namespace {

// The looks given, by widget; an entry goes with its widget.
QHash<const QWidget *, FlatLook> &looks()
{
    static QHash<const QWidget *, FlatLook> all;
    return all;
}

void paintShape(QPainter &painter, const FlatLook &look, const QRect &bounds, QStyle::State state)
{
    const QColor fill = state.testFlag(QStyle::State_Sunken) && look.pressedBackground.isValid()
                            ? look.pressedBackground
                            : look.background;
    const QColor border = !state.testFlag(QStyle::State_Enabled) && look.disabledBorder.isValid()
                              ? look.disabledBorder
                              : look.border;
    const bool filled = fill.isValid() && fill.alpha() > 0;
    const bool outlined = look.borderWidth > 0 && border.isValid();
    if (!filled && !outlined)
        return;
    painter.save();
    if (look.radius <= 0 && !outlined) {
        painter.fillRect(bounds, fill);
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // An outline of width w lies within the bounds: its middle w / 2 in from the edge.
    const qreal inset = outlined ? look.borderWidth / 2.0 : 0.0;
    const QRectF shape = QRectF(bounds).adjusted(inset, inset, -inset, -inset);
    painter.setPen(outlined ? QPen(border, look.borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(filled ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(shape, look.radius, look.radius);
    painter.restore();
}

// Where a button's title and icon go: within the padding and the outline. The padding's left
// and right are the leading and trailing sides, swapped right to left.
QRect contentRect(const FlatLook &look, const QStyleOption &option)
{
    const int w = std::max(0, look.borderWidth);
    QMargins padding = look.padding;
    if (option.direction == Qt::RightToLeft)
        padding = QMargins(padding.right(), padding.top(), padding.left(), padding.bottom());
    return option.rect.marginsRemoved(padding + QMargins(w, w, w, w));
}

// The title's colour in every state, as the look gives it for this one.
void recolour(QPalette &palette, const FlatLook &look, QStyle::State state)
{
    const bool disabled = !state.testFlag(QStyle::State_Enabled);
    const QColor title =
        disabled && look.disabledTitle.isValid() ? look.disabledTitle : look.title;
    if (title.isValid())
        palette.setColor(QPalette::ButtonText, title);
}

// The buttons' style: the application's style, but for the shape, the title's colour and the
// size of a button with a look.
class FlatStyle final : public QProxyStyle
{
public:
    FlatStyle()
        : QProxyStyle(QApplication::style()->name())
    {
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const FlatLook *look = FlatLook::of(widget);
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element == CE_PushButton && look && button)
            drawButton(*look, *button, CE_PushButtonLabel, painter, widget);
        else
            QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        const FlatLook *look = FlatLook::of(widget);
        const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option);
        if (control == CC_ToolButton && look && tool)
            drawButton(*look, *tool, CE_ToolButtonLabel, painter, widget);
        else
            QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        const FlatLook *look = FlatLook::of(widget);
        if ((type != CT_PushButton && type != CT_ToolButton) || !look)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        const int w = std::max(0, look->borderWidth);
        return size.grownBy(look->padding + QMargins(w, w, w, w));
    }

private:
    // The shape, then the title and icon by the application's style in the look's colour.
    template <typename ButtonOption>
    void drawButton(const FlatLook &look, const ButtonOption &option, ControlElement label,
                    QPainter *painter, const QWidget *widget) const
    {
        paintShape(*painter, look, option.rect, option.state);
        ButtonOption content(option);
        content.rect = contentRect(look, option);
        content.state &= ~(State_Sunken | State_On | State_HasFocus);
        recolour(content.palette, look, option.state);
        QProxyStyle::drawControl(label, &content, painter, widget);
    }
};

// Paints a panel's shape before the panel and its children paint.
class PanelPainter final : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *panel = static_cast<QWidget *>(watched);
            if (const FlatLook *look = FlatLook::of(panel)) {
                QPainter painter(panel);
                paintShape(painter, *look, panel->rect(), QStyle::State_Enabled);
            }
        }
        return false;
    }
};

// One style for every button and one painter for every panel of the run; they live as long as
// the application.
template <typename Shared> Shared &shared()
{
    static auto *one = [] {
        auto *made = new Shared;
        made->setParent(qApp);
        return made;
    }();
    return *one;
}

} // namespace

void FlatLook::applyTo(QWidget *widget) const
{
    if (!widget)
        return;
    QHash<const QWidget *, FlatLook> &all = looks();
    if (!all.contains(widget)) {
        QObject::connect(widget, &QObject::destroyed, &shared<FlatStyle>(),
                         [widget] { looks().remove(widget); });
    }
    all.insert(widget, *this);
    // The text's colour: the widget and its children read it from the palette.
    if (title.isValid()) {
        QPalette palette = widget->palette();
        for (QPalette::ColorRole role :
             {QPalette::ButtonText, QPalette::WindowText, QPalette::Text}) {
            palette.setColor(role, title);
            if (disabledTitle.isValid())
                palette.setColor(QPalette::Disabled, role, disabledTitle);
        }
        widget->setPalette(palette);
    }
    if (qobject_cast<QAbstractButton *>(widget)) {
        if (widget->style() != &shared<FlatStyle>())
            widget->setStyle(&shared<FlatStyle>());
        // The padding and the outline change the button's size.
        widget->updateGeometry();
    } else {
        widget->removeEventFilter(&shared<PanelPainter>());
        widget->installEventFilter(&shared<PanelPainter>());
    }
    widget->update();
}

const FlatLook *FlatLook::of(const QWidget *widget)
{
    const QHash<const QWidget *, FlatLook> &all = looks();
    const auto found = all.constFind(widget);
    return found == all.constEnd() ? nullptr : &found.value();
}

} // namespace platform
