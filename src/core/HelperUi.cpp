// The user-interface utilities of Helper: bar buttons and round widgets.
#include "Helper.h"

#include "AppSetting.h"

#include <platform/BarButtonItem.h>
#include <platform/IconFont.h>

#include <QEvent>
#include <QFont>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace {

// Keeps a widget clipped to a rounded rectangle with corners of half its height.
class RoundMask final : public QObject
{
public:
    // The object name View2Circlue looks for, so a widget never gets a second mask object.
    static inline const QString Name = QStringLiteral("roundMask");

    // Parented to the widget, so it is destroyed with it.
    explicit RoundMask(QWidget *view)
        : QObject(view)
        , m_view(view)
    {
        setObjectName(Name);
        view->installEventFilter(this);
        // Applied at once, because a widget that is already sized gets no resize event until its
        // size changes.
        apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::Resize)
            apply();
        // Always false, so the resize event still reaches the widget itself.
        return false;
    }

private:
    void apply()
    {
        const QRect bounds = m_view->rect();
        // With no size there is no shape to clip to, so any earlier mask is removed.
        if (bounds.isEmpty()) {
            m_view->clearMask();
            return;
        }
        // Half the height makes the short ends semicircles: a 200x40 widget gets corners of 20
        // pixels, and a square widget becomes a circle.
        const qreal radius = bounds.height() / 2.0;
        QPainterPath path;
        path.addRoundedRect(QRectF(bounds), radius, radius);
        // A widget mask is a QRegion, so the rounded path is flattened to an integer polygon, and
        // its curved edge is stepped in whole pixels.
        m_view->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

    QWidget *m_view;
};

} // namespace

void Helper::setBarButtonStyle(platform::BarButtonItem *item, const QString &icon, int size,
                               const QColor &color)
{
    if (!item)
        return;
    item->setGlyph(platform::IconFont::glyph(icon), platform::IconFont::font(size));
    item->setTintColor(color);
}

void Helper::setBarButtonStyleText(platform::BarButtonItem *item, const QString &text, int size,
                                   const QColor &color)
{
    if (!item)
        return;
    item->setText(text);
    item->setFont(AppSetting().getFont(size));
    item->setTintColor(color);
}

void Helper::setBasketBadge(platform::BarButtonItem *basket, platform::BarButtonItem *count,
                            qsizetype lines, const QColor &color)
{
    if (!count)
        return;
    // A count of zero gives the empty text, so the badge shows nothing.
    setBarButtonStyleText(count, lines ? QString::number(lines) : QString(), 12, color);
    // The count item only carries the text; the basket item is what shows it.
    count->setHidden(true);
    if (basket)
        basket->setBadge(count->text());
}

void Helper::View2Circlue(QWidget *view)
{
    // Calling it again on the same widget does nothing, because the widget already has a direct
    // child with the mask's name.
    if (!view || view->findChild<QObject *>(RoundMask::Name, Qt::FindDirectChildrenOnly))
        return;
    new RoundMask(view);
}
