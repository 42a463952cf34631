/*
 * Makes labels draw text that Qt marked for left-to-right layout as right-to-left text, aligned as
 * a right-to-left label would align it. One proxy style, made on first use and parented to the
 * application, does the drawing. readFromTheRight puts that style on a label.
 */
#include "ShopNames.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>

namespace shopnames {
namespace {

// Draws a label's plain text right to left where the label chose left to right, and places it
// as the label would have placed a right-to-left text.
class RightToLeftText final : public QProxyStyle
{
public:
    // The proxy is built on a new style of the same name as the application's style.
    RightToLeftText()
        : QProxyStyle(QApplication::style()->name())
    {
    }

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                      bool enabled, const QString &text,
                      QPalette::ColorRole textRole) const override
    {
        // The painter's device is the label only when a label paints itself. Any other widget, and
        // any text without the left-to-right flag, is drawn unchanged.
        const auto *label = dynamic_cast<const QLabel *>(painter->device());
        if (!label || !(flags & Qt::TextForceLeftToRight)) {
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
            return;
        }
        const Qt::Alignment own = label->alignment();
        const Qt::Alignment leftToRight = QStyle::visualAlignment(Qt::LeftToRight, own);
        const Qt::Alignment rightToLeft = QStyle::visualAlignment(Qt::RightToLeft, own);
        // The indent lies on the side the text is aligned to.
        QRect placed = rect;
        int indent = label->indent();
        // A negative indent on a framed label becomes half the width of 'x', less the margin.
        if (indent < 0 && label->frameWidth())
            indent =
                label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
        // With AlignLeft and indent 6, the rect came in 6 from the left. It is widened back on the
        // left, and since AlignLeft maps to the right side in right-to-left, it is narrowed by 6
        // on the right.
        if (indent > 0) {
            if (leftToRight & Qt::AlignLeft)
                placed.setLeft(placed.left() - indent);
            if (leftToRight & Qt::AlignRight)
                placed.setRight(placed.right() + indent);
            if (rightToLeft & Qt::AlignLeft)
                placed.setLeft(placed.left() + indent);
            if (rightToLeft & Qt::AlignRight)
                placed.setRight(placed.right() - indent);
        }
        const int horizontal = int(Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
        // The old horizontal alignment bits and the left-to-right force are cleared before the
        // mirrored alignment and the right-to-left force go in.
        flags &= ~(horizontal | int(Qt::TextForceLeftToRight));
        flags |= int(rightToLeft) & horizontal;
        flags |= Qt::TextForceRightToLeft;
        QProxyStyle::drawItemText(painter, placed, flags, palette, enabled, text, textRole);
    }
};

RightToLeftText &style()
{
    static auto *one = [] {
        auto *made = new RightToLeftText;
        // Parented to the application, the one style is deleted with it.
        made->setParent(qApp);
        return made;
    }();
    return *one;
}

} // namespace

void readFromTheRight(QLabel *label)
{
    // A label that already has the style is not given it again.
    if (label && label->style() != &style())
        label->setStyle(&style());
}

} // namespace shopnames
