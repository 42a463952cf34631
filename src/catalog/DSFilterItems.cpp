/*
 * Serves a table of one filter feature's options and toggles membership in the chosen list it
 * shares with the filter screen.
 */
#include "DSFilterItems.h"

#include "CellFilterItems.h"

#include <core/Json.h>

#include <QLabel>

DSFilterItems::DSFilterItems(const QJsonArray &options, std::shared_ptr<QJsonArray> chosen)
    : m_arrItems(options)
    , m_arrSelected(std::move(chosen))
{
}

bool DSFilterItems::isSelected(const QJsonValue &option) const
{
    // Without a shared list, no option counts as chosen; contains compares contents.
    return m_arrSelected && m_arrSelected->contains(option);
}

int DSFilterItems::numberOfRows(platform::TableView *view)
{
    Q_UNUSED(view)
    return int(m_arrItems.size());
}

platform::CollectionViewCell *DSFilterItems::cellForRow(platform::TableView *view, int row)
{
    auto *cell = view->dequeue<CellFilterItems>(QStringLiteral("CellFilterItems"), row);
    if (!cell)
        return nullptr;
    // The option is read with json::at.
    const QJsonValue option = json::at(m_arrItems, row);
    cell->lblTitle()->setText(json::text(option, QStringLiteral("label")));
    cell->setChosen(isSelected(option));
    return cell;
}

int DSFilterItems::heightForRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    Q_UNUSED(row)
    return platform::TableView::AutomaticHeight;
}

void DSFilterItems::didSelectRow(platform::TableView *view, int row)
{
    // Taps are ignored when there is no shared list or the row is out of range.
    if (!m_arrSelected || row < 0 || row >= m_arrItems.size())
        return;
    const QJsonValue option = m_arrItems.at(row);
    if (isSelected(option)) {
        // The loop walks backwards, so removeAt does not skip the duplicate after a removed entry.
        for (qsizetype i = m_arrSelected->size() - 1; i >= 0; --i) {
            if (m_arrSelected->at(i) == option)
                m_arrSelected->removeAt(i);
        }
    } else {
        m_arrSelected->append(option);
    }
    // Only the tapped row is redrawn, to flip its check.
    view->reloadRows({row});
    if (onChange)
        onChange();
}
