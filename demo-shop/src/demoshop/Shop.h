#pragma once

#include "demoshop/Catalogue.h"
#include "demoshop/Database.h"
#include "demoshop/LoginAttempts.h"
#include "demoshop/Server.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace demoshop {

// What the handler families share: the data folders, the settings document, the shop's
// own address, its catalogue and its database. Thread-safe.
class Shop final
{
public:
    explicit Shop(Options options);

    [[nodiscard]] const Options &options() const { return m_options; }
    [[nodiscard]] Database &database() { return m_database; }
    // The failed logins of each client, shared by every login endpoint.
    [[nodiscard]] LoginAttempts &loginAttempts() { return m_loginAttempts; }
    // The catalogue of the data folder, loaded once at construction; nothing when its files
    // are missing or wrong (catalogueError() says why), so that the rest of the shop still
    // answers.
    [[nodiscard]] const Catalogue *catalogue() const { return m_catalogue.get(); }
    [[nodiscard]] const std::string &catalogueError() const { return m_catalogueError; }

    [[nodiscard]] std::string baseUrl() const;
    void setBaseUrl(std::string baseUrl);
    // The addresses of the further shops this one names ("{{SUBSITE_1}}", ...): the sub-sites
    // of a main domain, the shops of the maker's panel.
    void setSubSites(std::vector<std::string> baseUrls);
    // The text with every "{{BASE}}" replaced by the base address and every "{{SUBSITE_N}}"
    // by the N-th further shop's (the empty text when there is none).
    [[nodiscard]] std::string withBase(std::string text) const;

    // The document that /?GET_setting serves: the one set by a test, or the data file's.
    [[nodiscard]] std::optional<std::string> settingsDocument() const;
    void setSettingsDocument(std::string text);
    void resetSettingsDocument();

    // Whether wallet reads need the owner's credentials (Options::strictWallet or
    // Options::strict).
    [[nodiscard]] bool strictWallet() const { return m_strictWallet || m_strict; }
    void setStrictWallet(bool strict) { m_strictWallet = strict; }
    // Whether order reads, orders placed for a customer and the invite code and score need the
    // customer's own credentials (Options::strict).
    [[nodiscard]] bool strictOrders() const { return m_strict; }
    void setStrict(bool strict) { m_strict = strict; }

    // A file of the data folder (path relative to it), or nothing when it cannot be read.
    [[nodiscard]] std::optional<std::string> readDataFile(const std::string &relativePath) const;

private:
    const Options m_options;
    Database m_database;
    LoginAttempts m_loginAttempts;
    std::unique_ptr<const Catalogue> m_catalogue;
    std::string m_catalogueError;
    mutable std::mutex m_mutex;
    std::string m_baseUrl;
    std::vector<std::string> m_subSites;
    std::optional<std::string> m_settingsOverride;
    std::atomic<bool> m_strictWallet;
    std::atomic<bool> m_strict;
};

// Reads a whole file; nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> readFile(const std::string &path);

} // namespace demoshop
