#pragma once

#include <QString>

#include <functional>

class QObject;

// The shop's fixed password login ("/?GET_login" with the user name and password). A login
// the shop accepts ("error" 1, with the customer record) is stored exactly as it was sent: the
// reply's customer record, "has_login" "YES", the user name and the password (in the secret
// store), whatever the screen's fields hold by the time the reply comes.
class PasswordLogin final
{
public:
    enum class Outcome {
        LoggedIn,
        WrongPassword, // "error" -3
        UnknownUser,   // "error" -2
        NoCustomer,    // "error" 1 without a customer record: nothing is stored
        Refused,       // any other code
    };
    // The notice for a login that did not happen and whose reply says nothing of why.
    static inline const QString GeneralFailureText =
        QStringLiteral("ورود انجام نشد. لطفا دوباره تلاش کنید");

    struct Result
    {
        Outcome outcome = Outcome::Refused;
        QString message; // the shop's "msg", when it sent one
    };

    // Sends the login; done runs with the outcome (after the login is stored) while the
    // receiver lives; failed runs when no readable reply came (the request has shown its
    // snackbar).
    static void send(QObject *receiver, const QString &userName, const QString &password,
                     std::function<void(const Result &)> done, std::function<void()> failed);

    // The notice for a login that did not succeed: the password or the user name (named by
    // userNameLabel) is wrong, or the shop's own message, or a general one.
    [[nodiscard]] static QString failureText(const Result &result, const QString &userNameLabel);
};
