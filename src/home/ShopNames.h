#pragma once

class QLabel;

// The names a shop gives (block titles, banner captions, post titles, menu rows) read from the
// right like every other text of the app, also when they start with a Latin word: a label
// otherwise lays its text out in the direction of its first letter, so that "Galaxy S24 نقد"
// would read "نقد" first.
namespace shopnames {

void readFromTheRight(QLabel *label);

} // namespace shopnames
