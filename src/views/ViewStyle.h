#pragma once

#include <core/ColorKey.h>

#include <QColor>
#include <QString>

class QAbstractButton;
class QString;
class QWidget;
namespace platform {
class FloatingTextField;
class LinearLayout;
} // namespace platform

// The shared look of the shop's widgets: colours from the shop's settings, button kinds, sizes.
class ViewStyle final
{
public:
    ViewStyle() = delete;

    // The height of the button along the foot of the basket and the checkout steps.
    static constexpr int SubmitHeight = 50;

    // The colour of the setting.
    [[nodiscard]] static QColor color(ColorKey setting);
    static void setTextColor(QWidget *widget, const QColor &color);
    static void setBackground(QWidget *widget, const QColor &color);
    // A flat button with square corners in these colours, darker while pressed, its title
    // faded while disabled; a pointing hand, no focus.
    static void setButtonColors(QAbstractButton *button, const QColor &background,
                                const QColor &title);
    // A flat push button without border in these colours, its corners rounded by the radius
    // (0: square), padded sideways by that much when given.
    static void setFlatButton(QAbstractButton *button, const QColor &background,
                              const QColor &title, int radius = 0, int sidePadding = -1);
    // The same in the colours of two settings (ColorKey::AddCardBg, ColorKey::AddCardText).
    static void setFlatButton(QAbstractButton *button, ColorKey background, ColorKey title,
                              int radius = 0, int sidePadding = -1);
    // A push button that is only its title (or its content): no border, no background; the
    // title in that colour when one is given.
    static void setTextButton(QAbstractButton *button, const QColor &title = QColor());
    // A white push button outlined in the colour, its title in that colour.
    static void setOutlinedButton(QAbstractButton *button, const QColor &color, int radius);
    // A form field in the text field kit's own look: green tint, very dark grey text, dark
    // grey placeholder in the app font at 12 (the kit aligns the text right).
    static void setFieldLook(platform::FloatingTextField *field, const QString &placeholder);
    // Every view of the page as wide as the screen, now and after every resize; labels as tall
    // as their text needs at that width.
    static void fitToScreenWidth(platform::LinearLayout *page);
    // A label of the page whose text changed: as tall as its text needs.
    static void fitHeight(QWidget *label);
    // A panel of the page (a widget with a layout) whose content changed: as tall as its
    // content needs at its width.
    static void fitToContent(QWidget *panel);
};
