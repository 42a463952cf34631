#pragma once

#include <platform/ViewController.h>

#include <array>

class QScrollArea;
class QPushButton;
namespace platform {
class Switch;
} // namespace platform

// The module switches of a preview build: the store owner turns the shop's optional modules on
// and off, since a preview build has no module list of its own. Saved switches count from the
// next question on (the next screen that asks). Shown modally.
class VCTestActiveModules final : public platform::ViewController
{
    Q_OBJECT
public:
    explicit VCTestActiveModules(QWidget *parent = nullptr);

    // The preference each switch stands for, in the order shown.
    struct Module
    {
        const char *preference;
        const char *title;
    };
    static constexpr int ModuleCount = 11;
    static const std::array<Module, ModuleCount> &modules();

    // The switch of a preference ("m_wallet"), or nullptr.
    [[nodiscard]] platform::Switch *switchFor(const QString &preference) const;
    [[nodiscard]] QScrollArea *scroolV() const { return m_scroolV; }

    void clickSave();
    void clickHelp();

protected:
    void viewDidLoad() override;

private:
    std::array<platform::Switch *, ModuleCount> m_switches{};
    QScrollArea *m_scroolV = nullptr;
    QWidget *m_viewM = nullptr;
    QPushButton *m_btnSave = nullptr;
    QPushButton *m_btnHelp = nullptr;
};
