#pragma once

namespace platform {

// A double click's second click acts only on what its first click pressed. Qt makes a second
// press soon after a first a double click wherever it lands; when the first click has put
// something else under the pointer (opened a screen, shown a stepper in place of a button),
// the second click would act on what the customer never aimed at: the new screen's button, a
// form's submit, a product cell behind the stepper. Such a second click (its press, the double
// click and its release) is dropped, as a phone drops a second tap while the screen it opened
// slides in. A double click on what stays under the pointer reaches it as before.
class DoubleClicks final
{
public:
    DoubleClicks() = delete;

    // Installs the application-wide filter once; every Window calls it.
    static void install();
};

} // namespace platform
