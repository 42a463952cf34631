#pragma once

#include <QColor>
#include <QMargins>

class QWidget;

namespace platform {

// A flat look of the shop's own colours: a filled shape with rounded corners and an optional
// outline, and for a button its title (or icon) in a colour of its own, the fill darker while
// pressed and the title fainter while disabled when those are given.
//
// Buttons (push and tool buttons) take it through one shared style and a panel through one
// shared painter, so that a look costs a widget a few bytes: a style sheet would give each widget
// a style of its own, parse its rules and cache them per widget, and load Qt's style sheet
// engine at start.
struct FlatLook
{
    QColor background;        // invalid or transparent: no fill
    QColor pressedBackground; // while a button is pressed; invalid: the background
    QColor title;             // a button's title or a panel's text; invalid: the palette's
    QColor disabledTitle;     // while disabled; invalid: the title
    QColor border;            // an outline of borderWidth, when borderWidth > 0
    QColor disabledBorder;    // the outline while a button is disabled; invalid: the border
    int borderWidth = 0;
    int radius = 0;
    // Around a button's title and icon, within the outline; left and right swap places in a
    // right-to-left button, as in a style sheet.
    QMargins padding;

    // Gives the widget this look, or a new one: a button is drawn in it and sized to its title
    // with the padding and the outline; any other widget gets the shape under its children.
    void applyTo(QWidget *widget) const;
    // The look given to the widget, or nullptr.
    [[nodiscard]] static const FlatLook *of(const QWidget *widget);
};

} // namespace platform
