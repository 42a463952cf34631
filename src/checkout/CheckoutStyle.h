#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;
class QWidget;

// Colours of the checkout screens' widgets, from the shop's settings.
class CheckoutStyle final
{
public:
    CheckoutStyle() = delete;

    // The colour of the setting ("COLOR_BASKET_TOTAL_TEXT").
    [[nodiscard]] static QColor color(const char *setting);
    static void setTextColor(QWidget *widget, const QColor &color);
    static void setBackground(QWidget *widget, const QColor &color);
    // A flat button with square corners in these colours.
    static void setButtonColors(QAbstractButton *button, const QColor &background,
                                const QColor &title);
};
