#pragma once

// A screen that writes every lifecycle call and segue preparation into a shared journal, which
// outlives the screen (so a test can prove that a destroyed screen was not called).

#include <platform/ViewController.h>

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace platformtest {

using Journal = std::shared_ptr<QStringList>;

class ProbeScreen : public platform::ViewController
{
public:
    ProbeScreen(QString name, Journal journal)
        : m_name(std::move(name))
        , m_journal(std::move(journal))
    {
    }

    QPointer<platform::ViewController> preparedDestination;

protected:
    void viewDidLoad() override { note(QStringLiteral("didLoad")); }
    void viewWillAppear() override { note(QStringLiteral("willAppear")); }
    void viewDidAppear() override { note(QStringLiteral("didAppear")); }
    void viewWillDisappear() override { note(QStringLiteral("willDisappear")); }
    void viewDidDisappear() override { note(QStringLiteral("didDisappear")); }
    void prepareForSegue(const QString &identifier, platform::ViewController *destination,
                         const QVariant &sender) override
    {
        preparedDestination = destination;
        note(QStringLiteral("prepare %1 -> %2 (%3)")
                 .arg(identifier, destination->storyboardIdentifier(), sender.toString()));
    }

private:
    void note(const QString &what) { m_journal->append(m_name + QLatin1Char('.') + what); }

    QString m_name;
    Journal m_journal;
};

inline Journal newJournal()
{
    return std::make_shared<QStringList>();
}

} // namespace platformtest
