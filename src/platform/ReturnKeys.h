#pragma once

#include <QList>

#include <functional>

class QLineEdit;

namespace platform {

// The return key in a form, as on a phone's keyboard: in a field it moves the focus to the next
// field of the form that is shown and enabled, and in the last such field it submits the form
// (submit runs as if its button had been tapped). Fields that are hidden or disabled when the
// key is pressed are passed over. Multi-line fields take no part: their return key starts a new
// line.
void chainReturnKeys(const QList<QLineEdit *> &fields, std::function<void()> submit);

} // namespace platform
