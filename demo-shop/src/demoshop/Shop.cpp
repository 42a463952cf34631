/*
 * Holds what the shop's handlers share. The constructor loads the catalogue once and keeps the
 * error text instead of throwing, so a broken data folder still yields a working shop. The base
 * address, the sub-site list and the test's settings document sit behind one mutex and may change
 * at any time. withBase fills placeholders from the current values. settingsDocument prefers a
 * test's override, then the configured settings path, then settings.json in the data folder.
 */
#include "Shop.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace demoshop {

namespace {
constexpr std::string_view BasePlaceholder = "{{BASE}}";

void replaceAll(std::string &text, std::string_view placeholder, const std::string &value)
{
    // The search resumes after the inserted value, so a value that itself contains "{{BASE}}" is
    // not replaced again and cannot loop forever.
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}
} // namespace

std::optional<std::string> readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return out.str();
}

Shop::Shop(Options options)
    : m_options(std::move(options))
    , m_database(m_options.dbPath)
    , m_strictWallet(m_options.strictWallet)
    , m_strict(m_options.strict)
{
    try {
        // On CatalogueError m_catalogue stays null; other exceptions still leave the constructor.
        m_catalogue = std::make_unique<const Catalogue>(Catalogue::load(m_options.dataDir));
    } catch (const CatalogueError &error) {
        m_catalogueError = error.what();
    }
}

std::string Shop::baseUrl() const
{
    std::lock_guard guard(m_mutex);
    return m_baseUrl;
}

void Shop::setBaseUrl(std::string baseUrl)
{
    std::lock_guard guard(m_mutex);
    m_baseUrl = std::move(baseUrl);
}

void Shop::setSubSites(std::vector<std::string> baseUrls)
{
    std::lock_guard guard(m_mutex);
    m_subSites = std::move(baseUrls);
}

std::string Shop::withBase(std::string text) const
{
    std::vector<std::string> subSites;
    {
        std::lock_guard guard(m_mutex);
        subSites = m_subSites;
    }
    replaceAll(text, BasePlaceholder, baseUrl());
    constexpr std::string_view SubSitePrefix = "{{SUBSITE_";
    for (auto at = text.find(SubSitePrefix); at != std::string::npos;
         at = text.find(SubSitePrefix, at)) {
        const auto close = text.find("}}", at);
        if (close == std::string::npos)
            break;
        const std::string number =
            text.substr(at + SubSitePrefix.size(), close - at - SubSitePrefix.size());
        // A non-number such as "{{SUBSITE_x}}" parses as 0, and "{{SUBSITE_3}}" with two sub-sites
        // is out of range; both become the empty text.
        const std::size_t n = std::strtoul(number.c_str(), nullptr, 10);
        const std::string address = n >= 1 && n <= subSites.size() ? subSites[n - 1] : "";
        text.replace(at, close + 2 - at, address);
        at += address.size();
    }
    return text;
}

std::optional<std::string> Shop::settingsDocument() const
{
    {
        std::lock_guard guard(m_mutex);
        // A set override wins even when it is empty or invalid JSON.
        if (m_settingsOverride)
            return m_settingsOverride;
    }
    if (!m_options.settingsPath.empty())
        return readFile(m_options.settingsPath);
    return readDataFile("settings.json");
}

void Shop::setSettingsDocument(std::string text)
{
    std::lock_guard guard(m_mutex);
    m_settingsOverride = std::move(text);
}

void Shop::resetSettingsDocument()
{
    std::lock_guard guard(m_mutex);
    m_settingsOverride.reset();
}

std::optional<std::string> Shop::readDataFile(const std::string &relativePath) const
{
    // Any "..", even inside a name like "a..b", is refused, so the path cannot climb out of the
    // data folder.
    if (relativePath.find("..") != std::string::npos)
        return std::nullopt;
    return readFile(m_options.dataDir + "/" + relativePath);
}

} // namespace demoshop
