#pragma once

#include <QList>

#include <functional>

class QLineEdit;

namespace platform {

// The return key in a form, as on a phone's keyboard: in a field it moves the focus to the next
// field of the form that is shown and enabled, and in the last such field it submits the form
// (submit runs as if its button had been tapped). Fields that are hidden or disabled when the
// key is pressed are passed over, and so are read-only ones, except a field with a picker
// (DownPicker) to choose from: the focus opens its wheel, and the return key there chooses and
// goes on. Multi-line fields take no part: their return key starts a new line.
void chainReturnKeys(const QList<QLineEdit *> &fields, std::function<void()> submit);

} // namespace platform
