/*
 * Keeps screen factories and segues per named storyboard: named() hands out one instance per name
 * from a function-local map, registerScreen and registerSegue fill its two hashes, and instantiate
 * and segue read them back.
 */
#include "Storyboard.h"

#include "Log.h"
#include "ViewController.h"

#include <map>
#include <memory>

namespace platform {

Storyboard &Storyboard::named(const QString &name)
{
    // unique_ptr keeps each Storyboard at a fixed address, so references returned earlier stay
    // valid as the map grows.
    static std::map<QString, std::unique_ptr<Storyboard>> boards;
    auto &board = boards[name];
    if (!board)
        board.reset(new Storyboard(name));
    return *board;
}

void Storyboard::registerScreen(const QString &identifier, Factory factory)
{
    if (factory)
        m_factories.insert(identifier, std::move(factory));
    else
        m_factories.remove(identifier);
}

bool Storyboard::hasScreen(const QString &identifier) const
{
    return m_factories.contains(identifier);
}

ViewController *Storyboard::instantiate(const QString &identifier) const
{
    const auto it = m_factories.constFind(identifier);
    // A missing identifier, an empty factory and a factory that returns nullptr all end in the
    // same log line.
    ViewController *vc = (it != m_factories.cend() && *it) ? (*it)() : nullptr;
    if (!vc) {
        Log::write(QStringLiteral("Storyboard (%1) doesn't contain a view controller with "
                                  "identifier '%2'")
                       .arg(m_name, identifier));
        return nullptr;
    }
    vc->m_storyboardIdentifier = identifier;
    vc->m_storyboardName = m_name;
    return vc;
}

void Storyboard::registerSegue(const QString &sourceIdentifier, const QString &segue,
                               const QString &destinationIdentifier, SegueKind kind)
{
    // A second segue with the same source and name replaces the first.
    m_segues[sourceIdentifier].insert(segue, Segue{destinationIdentifier, kind});
}

std::optional<Storyboard::Segue> Storyboard::segue(const QString &sourceIdentifier,
                                                   const QString &segue) const
{
    const auto source = m_segues.constFind(sourceIdentifier);
    if (source == m_segues.cend())
        return std::nullopt;
    const auto found = source->constFind(segue);
    if (found == source->cend())
        return std::nullopt;
    return *found;
}

void Storyboard::clear()
{
    m_factories.clear();
    m_segues.clear();
}

} // namespace platform
