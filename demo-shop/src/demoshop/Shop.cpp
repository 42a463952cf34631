#include "Shop.h"

#include <fstream>
#include <sstream>

namespace demoshop {

namespace {
constexpr std::string_view BasePlaceholder = "{{BASE}}";
}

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
{
    try {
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

std::string Shop::withBase(std::string text) const
{
    const std::string base = baseUrl();
    for (auto at = text.find(BasePlaceholder); at != std::string::npos;
         at = text.find(BasePlaceholder, at + base.size())) {
        text.replace(at, BasePlaceholder.size(), base);
    }
    return text;
}

std::optional<std::string> Shop::settingsDocument() const
{
    {
        std::lock_guard guard(m_mutex);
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
    if (relativePath.find("..") != std::string::npos)
        return std::nullopt;
    return readFile(m_options.dataDir + "/" + relativePath);
}

} // namespace demoshop
