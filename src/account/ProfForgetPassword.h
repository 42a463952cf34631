#pragma once

#include <QString>

class QObject;
namespace platform {
class Spinner;
}

// Password recovery of the detailed registration module: by SMS ("/dravik/generate_password")
// when the registration form document switches the SMS check on, else by e-mail (the shop's
// "/?tovu_forget"). The result is told with the shared toast.
class ProfForgetPassword final
{
public:
    ProfForgetPassword() = delete;

    // Shows the spinner until the reply (or the failure) arrives; the receiver is the screen
    // that owns the spinner.
    static void newPassword(QObject *receiver, const QString &userName,
                            platform::Spinner *loading);
};
