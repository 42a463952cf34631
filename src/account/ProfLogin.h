#pragma once

#include <QString>

#include <functional>

class QObject;

// The login of the detailed registration module ("//dravik/login_register_form", POST). The
// shop's "msg" is shown with the shared toast whatever the outcome. A login the shop accepts
// ("error" 1, with the customer record) is stored as sent: the reply's "customer" and "meta",
// "has_login" "YES", the user name and the password (in the secret store).
class ProfLogin final
{
public:
    ProfLogin() = delete;

    // done runs, while the receiver lives, with true after a stored login and false after a
    // refusal or when no readable reply came (then the request has shown its snackbar).
    static void login(QObject *receiver, const QString &userName, const QString &pass,
                      std::function<void(bool loggedIn)> done);
};
