#pragma once

#include <functional>

class QWidget;

// Escape closes a panel shown over a screen (the review form, the attributes panel) while the
// panel shows, wherever the focus is in its window; close does what the panel's own close
// button does. The key is taken before the focused field sees it.
void closeOnEscape(QWidget *panel, std::function<void()> close);
