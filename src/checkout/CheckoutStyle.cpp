/*
 * Static helpers that read a colour from the app settings by key and apply it to a widget's
 * palette or a button's style sheet.
 */
#include "CheckoutStyle.h"

#include <core/AppSetting.h>
#include <core/Helper.h>

#include <QAbstractButton>
#include <QPalette>
#include <QWidget>

QColor CheckoutStyle::color(const char *setting)
{
    return AppSetting().getColor(QString::fromLatin1(setting));
}

void CheckoutStyle::setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    // Setting the window text, text and button text roles covers labels, editors and buttons
    // alike.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

void CheckoutStyle::setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without auto-fill, the palette's window colour is not painted for a child widget.
    widget->setAutoFillBackground(true);
}

void CheckoutStyle::setButtonColors(QAbstractButton *button, const QColor &background,
                                    const QColor &title)
{
    // The pressed background is the background passed through darker(115), and the disabled title
    // is the title colour at alpha 140 of 255.
    button->setStyleSheet(
        QStringLiteral("QAbstractButton { border: none; border-radius: 0; padding: 6px 10px;"
                       " background: %1; color: %2; }"
                       "QAbstractButton:pressed { background: %3; }"
                       "QAbstractButton:disabled { color: %4; }")
            .arg(Helper::cssColor(background), Helper::cssColor(title),
                 Helper::cssColor(background.darker(115)),
                 Helper::cssColor(QColor(title.red(), title.green(), title.blue(), 140))));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
}
