/*
 * Serves the filter's feature array to a table view. Each row shows its feature's "label", a
 * highlight when it is the current row, and the number that chosenCount returns for it. Taps are
 * passed on to onSelect; the row count is the array size.
 */
#include "DSFilterProperty.h"

#include "CellFilterProperty.h"

#include <core/Json.h>

#include <QLabel>

DSFilterProperty::DSFilterProperty(const QJsonArray &features)
    : m_arr(features)
{
}

int DSFilterProperty::numberOfRows(platform::TableView *view)
{
    Q_UNUSED(view)
    return int(m_arr.size());
}

platform::CollectionViewCell *DSFilterProperty::cellForRow(platform::TableView *view, int row)
{
    auto *cell = view->dequeue<CellFilterProperty>(QStringLiteral("CellFilterProperty"), row);
    if (!cell)
        return nullptr;
    cell->lblTitle()->setText(json::text(json::at(m_arr, row), QStringLiteral("label")));
    // m_currentRow starts at -1, so no row is highlighted until setCurrentRow is called.
    cell->setCurrent(row == m_currentRow);
    // Without a chosenCount callback, every row shows a count of 0.
    cell->setChosenCount(chosenCount ? chosenCount(row) : 0);
    return cell;
}

int DSFilterProperty::heightForRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    Q_UNUSED(row)
    return platform::TableView::AutomaticHeight;
}

void DSFilterProperty::didSelectRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    if (onSelect)
        onSelect(row);
}
