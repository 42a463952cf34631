#pragma once

#include <core/ColorKey.h>

#include <QColor>
#include <QString>

class LoadStateView;
class QAbstractButton;
class QString;
class QWidget;
namespace platform {
class FloatingTextField;
class LinearLayout;
} // namespace platform

// The look of the checkout screens' widgets: colours from the shop's settings, and sizes.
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
    // A flat button with square corners in these colours.
    static void setButtonColors(QAbstractButton *button, const QColor &background,
                                const QColor &title);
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
    // The load state of one section of a page (payment methods, shipping rates, an order's
    // items), for the page's column: a band as wide as the page, the reason and «تلاش دوباره»
    // side by side.
    [[nodiscard]] static LoadStateView *sectionState(QWidget *parent, const char *name,
                                                     const QString &emptyText = {});
};
