#pragma once

#include <string>
#include <string_view>

namespace demoshop {

// Salted, slow password hashes as the shop keeps them: PBKDF2 with HMAC-SHA-256, a random
// 16-byte salt per password, written as "pbkdf2_sha256$<iterations>$<salt>$<hash>" (Base64).
// The iteration count travels with the hash, so it can be raised without breaking the stored
// ones. Nothing else is kept of a password.
class PasswordHash final
{
public:
    static constexpr int Iterations = 25000;

    // A new stored form of the password, with a fresh salt.
    [[nodiscard]] static std::string make(std::string_view password);
    // True when the password gives the stored hash. A stored text of any other form (the
    // empty text of an account made by a sign-in kit) matches no password. The comparison
    // takes the same time wherever the two differ.
    [[nodiscard]] static bool verify(std::string_view password, std::string_view stored);

    // Compares two texts in a time that does not tell where they differ (secrets, tokens).
    [[nodiscard]] static bool sameSecret(std::string_view a, std::string_view b);

    // PBKDF2-HMAC-SHA-256 of one 32-byte block (exposed for its known-answer test).
    [[nodiscard]] static std::string pbkdf2(std::string_view password, std::string_view salt,
                                            int iterations);
};

} // namespace demoshop
