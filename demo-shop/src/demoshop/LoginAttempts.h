#pragma once

#include "demoshop/Customers.h"

#include <QString>

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <string_view>

namespace demoshop {

// Failed logins by client address: a client that failed MaxFailures times within Window is
// refused further attempts until the oldest of them is older than Window, so that nobody can
// try password after password. What a refused attempt would have found is not looked at.
// Thread-safe.
class LoginAttempts final
{
public:
    static constexpr std::size_t MaxFailures = 10;
    static constexpr std::chrono::seconds Window{300};
    // Clients remembered at once; past it the one whose last failure is oldest is forgotten.
    static constexpr std::size_t MaxClients = 10000;

    using Clock = std::chrono::steady_clock;

    // The customers' password check for a login of the client, counted; nothing, and no check,
    // while the client may not try.
    [[nodiscard]] std::optional<Customers::PasswordCheck>
    checkPassword(const std::string &client, Customers &customers, std::string_view login,
                  std::string_view password, Customer *customer);

    // What a refused attempt is answered.
    [[nodiscard]] static QString refusalMessage();

    // Why a login is refused, as the login endpoints answer it ("error" and "msg").
    struct Refusal
    {
        int code = 0;
        QString message;
    };
    // The password check of checkPassword(); nothing when the login may go ahead (and
    // customer is the customer's record).
    [[nodiscard]] std::optional<Refusal> logIn(const std::string &client, Customers &customers,
                                               std::string_view login, std::string_view password,
                                               Customer *customer);

    // Whether the client may try a login now.
    [[nodiscard]] bool allows(const std::string &client, Clock::time_point now = Clock::now());
    // A login of the client failed (a wrong user name or password).
    void failed(const std::string &client, Clock::time_point now = Clock::now());

    // A login of the client begins: it counts as failed from now on, so that logins checked at
    // the same time are counted together; false (and nothing counted) while the client may not
    // try.
    [[nodiscard]] bool begin(const std::string &client, Clock::time_point now = Clock::now());
    // The login begun at `began` succeeded: it no longer counts.
    void succeeded(const std::string &client, Clock::time_point began);

private:
    void forgetOld(std::deque<Clock::time_point> &failures, Clock::time_point now) const;
    // failed(), under the lock.
    void countFailure(const std::string &client, Clock::time_point now);

    std::mutex m_mutex;
    std::map<std::string, std::deque<Clock::time_point>> m_failures;
};

} // namespace demoshop
