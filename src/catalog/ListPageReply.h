#pragma once

#include <core/GetData.h>

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <optional>

// Carries the set-up (a generation number) and the page of one list request back to the list
// that asked, if that list is still there when the reply comes. The owner decides whether the
// reply still belongs to it: pageArrived(generation, page, text) and
// pageFailed(generation, page).
template <typename Owner> class ListPageReply final : public GetDataDelegate
{
public:
    ListPageReply(Owner *owner, quint64 generation, int page)
        : m_owner(owner)
        , m_generation(generation)
        , m_page(page)
    {
    }

    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override
    {
        Q_UNUSED(data)
        if (m_owner)
            m_owner->pageArrived(m_generation, m_page, str_data);
    }
    void onError(int code) override
    {
        Q_UNUSED(code)
        if (m_owner)
            m_owner->pageFailed(m_generation, m_page);
    }

private:
    QPointer<Owner> m_owner;
    quint64 m_generation;
    int m_page;
};
