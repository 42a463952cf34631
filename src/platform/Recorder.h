#pragma once

#include <algorithm>
#include <vector>

namespace platform {

// Collects what the platform layer shows or does (toasts, snackbars, log lines, opened
// addresses) while a recorder of that kind exists. Tests create one on the stack and read it.
template <typename Entry> class Recorder final
{
public:
    Recorder() { active().push_back(this); }
    ~Recorder() { std::erase(active(), this); }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    [[nodiscard]] const std::vector<Entry> &entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

    // True while at least one recorder of this kind exists.
    [[nodiscard]] static bool isRecording() { return !active().empty(); }

    static void record(const Entry &entry)
    {
        for (Recorder *r : active())
            r->m_entries.push_back(entry);
    }

private:
    static std::vector<Recorder *> &active()
    {
        static std::vector<Recorder *> recorders;
        return recorders;
    }

    std::vector<Entry> m_entries;
};

} // namespace platform
