/*
 * Adds an Escape shortcut, owned by the panel and active across its window, that runs close with
 * the panel as its context.
 */
#include "CloseOnEscape.h"

#include <QShortcut>
#include <QWidget>

void closeOnEscape(QWidget *panel, std::function<void()> close)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, panel, std::move(close));
}
