#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

class ViewController;

// A named set of screens, each made by a factory under an identifier, and the segues that lead
// from one screen (by its identifier) to another.
class Storyboard final
{
public:
    enum class SegueKind { Push, Modal };
    struct Segue
    {
        QString destination;
        SegueKind kind = SegueKind::Push;
    };
    using Factory = std::function<ViewController *()>;

    // The storyboard of that name; made empty on first use and kept for the whole run.
    static Storyboard &named(const QString &name);

    [[nodiscard]] QString name() const { return m_name; }

    // An empty factory makes the identifier unknown again.
    void registerScreen(const QString &identifier, Factory factory);
    [[nodiscard]] bool hasScreen(const QString &identifier) const;
    // A new screen with its storyboard identifier set, or nullptr (logged) when unknown.
    [[nodiscard]] ViewController *instantiate(const QString &identifier) const;

    void registerSegue(const QString &sourceIdentifier, const QString &segue,
                       const QString &destinationIdentifier, SegueKind kind);
    [[nodiscard]] std::optional<Segue> segue(const QString &sourceIdentifier,
                                             const QString &segue) const;

    // Forgets every screen and segue (tests).
    void clear();

private:
    explicit Storyboard(QString name)
        : m_name(std::move(name))
    {
    }

    QString m_name;
    QHash<QString, Factory> m_factories;
    QHash<QString, QHash<QString, Segue>> m_segues;
};

} // namespace platform
