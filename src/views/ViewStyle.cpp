/*
 * Static helpers that give widgets the shop's look. Colours come from the app settings, and
 * palette changes set text and background. Each button kind is built as a platform::FlatLook and
 * applied in one call, and floating text fields get one fixed look. fitToScreenWidth hands
 * platform::Screen::whenSized a callback that sets every page view to the screen width and then
 * calls fitHeight, so wrapped labels are measured at that new width. fitToContent sizes a panel
 * from its layout in the same way.
 */
#include "ViewStyle.h"

#include <core/AppSetting.h>

#include <platform/FlatLook.h>
#include <platform/FloatingTextField.h>
#include <platform/LinearLayout.h>
#include <platform/Window.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QWidget>

QColor ViewStyle::color(ColorKey setting)
{
    // A fresh AppSetting is made on each call, so the colour is whatever the settings hold for
    // that key at that moment.
    return AppSetting().getColor(setting);
}

void ViewStyle::setTextColor(QWidget *widget, const QColor &color)
{
    // Works on a copy of the widget's palette so other roles keep their values; all three text
    // roles are set so labels, editors and buttons all take the colour.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

void ViewStyle::setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without auto-fill the Window role is not painted behind a child widget, so the colour would
    // not show.
    widget->setAutoFillBackground(true);
}

void ViewStyle::setButtonColors(QAbstractButton *button, const QColor &background,
                                const QColor &title)
{
    platform::FlatLook look;
    look.background = background;
    // darker(115) divides the brightness by 1.15: a channel value of 200 becomes about 174.
    look.pressedBackground = background.darker(115);
    look.title = title;
    // Same RGB with alpha 140 of 255, so a disabled title shows faded over the background.
    look.disabledTitle = QColor(title.red(), title.green(), title.blue(), 140);
    look.padding = QMargins(10, 6, 10, 6);
    look.applyTo(button);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
}

void ViewStyle::setFlatButton(QAbstractButton *button, const QColor &background,
                              const QColor &title, int radius, int sidePadding)
{
    platform::FlatLook look;
    look.background = background;
    look.title = title;
    look.radius = radius;
    // A negative sidePadding (the default -1) keeps FlatLook's own padding; 0 or more sets only
    // the left and right padding and makes top and bottom 0.
    if (sidePadding >= 0)
        look.padding = QMargins(sidePadding, 0, sidePadding, 0);
    look.applyTo(button);
}

void ViewStyle::setFlatButton(QAbstractButton *button, ColorKey background, ColorKey title,
                              int radius, int sidePadding)
{
    // Resolves both keys through color() and delegates to the colour overload.
    setFlatButton(button, color(background), color(title), radius, sidePadding);
}

void ViewStyle::setTextButton(QAbstractButton *button, const QColor &title)
{
    platform::FlatLook look;
    look.title = title;
    look.applyTo(button);
}

void ViewStyle::setOutlinedButton(QAbstractButton *button, const QColor &color, int radius)
{
    platform::FlatLook look;
    look.background = Qt::white;
    look.title = color;
    look.border = color;
    look.borderWidth = 1;
    look.radius = radius;
    look.applyTo(button);
}

void ViewStyle::setFieldLook(platform::FloatingTextField *field, const QString &placeholder)
{
    field->setTintColor(QColor(0x2E, 0x7D, 0x32));
    field->setTextColor(QColor(0x21, 0x21, 0x21));
    field->setPlaceholderColor(QColor(0x75, 0x75, 0x75));
    field->setPlaceholderText(placeholder);
    // The placeholder font is the settings' font at size 12.
    field->setPlaceholderFont(AppSetting().getFont(12));
}

void ViewStyle::fitHeight(QWidget *view)
{
    if (auto *label = qobject_cast<QLabel *>(view)) {
        // An empty label has no height for a width; it then takes its hint's height.
        const int height = label->wordWrap() ? label->heightForWidth(label->width()) : -1;
        label->setFixedHeight(height >= 0 ? height : label->sizeHint().height());
    }
}

void ViewStyle::fitToContent(QWidget *panel)
{
    QLayout *layout = panel->layout();
    if (!layout)
        return;
    // activate() makes the layout recompute now, so the sizes read next reflect content that has
    // just changed.
    layout->activate();
    // A layout with height-for-width is measured at the panel's current width; otherwise its total
    // size hint gives the height.
    panel->setFixedHeight(layout->hasHeightForWidth() ? layout->totalHeightForWidth(panel->width())
                                                      : layout->totalSizeHint().height());
}

void ViewStyle::fitToScreenWidth(platform::LinearLayout *page)
{
    platform::Screen::whenSized(page, [page] {
        // The width is read inside the callback, so each run uses the current screen width.
        const int width = platform::Screen::width();
        for (QWidget *view : page->views()) {
            view->setFixedWidth(width);
            fitHeight(view);
        }
    });
}
