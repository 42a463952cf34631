/*
 * Throttles logins per client by keeping the times of each client's recent failed attempts in a
 * deque, all under one mutex. checkPassword() and logIn() count an attempt as failed before the
 * password is checked (begin) and take it back only when the check is Correct (succeeded), so
 * wrong attempts made at the same time are all counted. allows() and failed() are a separate query
 * and record for callers that check passwords themselves. forgetOld() trims a client's times
 * before they are used, and countFailure() bounds both the times kept per client and the number of
 * clients.
 */
#include "LoginAttempts.h"

#include <algorithm>
#include <iterator>

namespace demoshop {

std::optional<Customers::PasswordCheck>
LoginAttempts::checkPassword(const std::string &client, Customers &customers,
                             std::string_view login, std::string_view password, Customer *customer)
{
    // began is both the time the attempt is counted at and the value succeeded() searches for, so
    // the same value must reach both calls.
    const Clock::time_point began = Clock::now();
    if (!begin(client, began))
        return std::nullopt;
    // UnknownUser and Wrong both leave the failure counted by begin() in place.
    const Customers::PasswordCheck check = customers.checkPassword(login, password, customer);
    if (check == Customers::PasswordCheck::Correct)
        succeeded(client, began);
    return check;
}

QString LoginAttempts::refusalMessage()
{
    return QStringLiteral(
        "تلاش‌های ناموفق ورود زیاد بود. چند دقیقه دیگر دوباره تلاش کنید");
}

std::optional<LoginAttempts::Refusal>
LoginAttempts::logIn(const std::string &client, Customers &customers, std::string_view login,
                     std::string_view password, Customer *customer)
{
    const auto check = checkPassword(client, customers, login, password, customer);
    // An empty optional means begin() refused the client: code 0, and no password was looked at.
    if (!check)
        return Refusal{0, refusalMessage()};
    switch (*check) {
    case Customers::PasswordCheck::UnknownUser:
        return Refusal{-2, QStringLiteral("نام کاربری وجود ندارد")};
    case Customers::PasswordCheck::Wrong:
        return Refusal{-3, QStringLiteral("رمز عبور اشتباه است")};
    case Customers::PasswordCheck::Correct:
        break;
    }
    return std::nullopt;
}

bool LoginAttempts::allows(const std::string &client, Clock::time_point now)
{
    std::lock_guard guard(m_mutex);
    const auto found = m_failures.find(client);
    if (found == m_failures.end())
        return true;
    // A client whose failures have all aged out is erased, so clients that stopped failing are not
    // kept.
    forgetOld(found->second, now);
    if (found->second.empty()) {
        m_failures.erase(found);
        return true;
    }
    return found->second.size() < MaxFailures;
}

void LoginAttempts::failed(const std::string &client, Clock::time_point now)
{
    std::lock_guard guard(m_mutex);
    countFailure(client, now);
}

bool LoginAttempts::begin(const std::string &client, Clock::time_point now)
{
    std::lock_guard guard(m_mutex);
    if (const auto found = m_failures.find(client); found != m_failures.end()) {
        forgetOld(found->second, now);
        // A refused attempt is not counted, so waiting until the oldest failure leaves the Window
        // is enough to be let in again.
        if (found->second.size() >= MaxFailures)
            return false;
    }
    countFailure(client, now);
    return true;
}

void LoginAttempts::succeeded(const std::string &client, Clock::time_point began)
{
    std::lock_guard guard(m_mutex);
    const auto found = m_failures.find(client);
    if (found == m_failures.end())
        return;
    std::deque<Clock::time_point> &failures = found->second;
    // The search starts at the newest end, where the attempt just begun usually is.
    // std::next(at).base() is the forward iterator to that same element. If the entry was already
    // dropped by the cap or by age, nothing is removed.
    if (const auto at = std::find(failures.rbegin(), failures.rend(), began);
        at != failures.rend()) {
        failures.erase(std::next(at).base());
    }
    if (failures.empty())
        m_failures.erase(found);
}

void LoginAttempts::countFailure(const std::string &client, Clock::time_point now)
{
    // Only a client that is not yet known triggers eviction. The client dropped is the one whose
    // newest failure is oldest.
    if (m_failures.size() >= MaxClients && !m_failures.count(client)) {
        const auto oldest = std::min_element(
            m_failures.begin(), m_failures.end(),
            [](const auto &a, const auto &b) { return a.second.back() < b.second.back(); });
        m_failures.erase(oldest);
    }
    std::deque<Clock::time_point> &failures = m_failures[client];
    forgetOld(failures, now);
    failures.push_back(now);
    // The cap keeps at most MaxFailures times per client. That is all begin() needs to refuse.
    while (failures.size() > MaxFailures)
        failures.pop_front();
}

void LoginAttempts::forgetOld(std::deque<Clock::time_point> &failures, Clock::time_point now) const
{
    // A failure is forgotten once it is exactly Window old. With Window 300 s, a failure at t=0 is
    // gone at t=300 s.
    while (!failures.empty() && now - failures.front() >= Window)
        failures.pop_front();
}

} // namespace demoshop
