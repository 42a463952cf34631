#pragma once

#include "demoshop/Customers.h"
#include "demoshop/Router.h"

#include <QString>

#include <optional>

namespace demoshop {

// The customer whose user name (or e-mail) and password (or Google account id) come with the
// request as HTTP Basic authorization; nothing without them or when they do not match.
[[nodiscard]] std::optional<Customer> authorizedCustomer(const ShopRequest &request,
                                                         Customers &customers);

// A WordPress REST error: {"code", "message", "data": {"status"}} with that status.
[[nodiscard]] Reply restError(int status, const char *code, const QString &message);

// What WordPress answers a read that the caller may not make: 401 "rest_forbidden".
[[nodiscard]] Reply notAllowed();

} // namespace demoshop
