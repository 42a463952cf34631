#pragma once

#include <platform/TableView.h>

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <memory>

// The options of one filter feature: one row per option, its "label", checked while the
// option is in the feature's chosen list. A tap on an unchecked row appends the option to the
// list, a tap on a checked one removes every equal option from it. The chosen list is shared
// with the filter screen, so choices survive switching between features.
class DSFilterItems final : public platform::TableViewDataSource
{
public:
    DSFilterItems(const QJsonArray &options, std::shared_ptr<QJsonArray> chosen);

    [[nodiscard]] const QJsonArray &arrItems() const { return m_arrItems; }
    [[nodiscard]] const std::shared_ptr<QJsonArray> &arrSelected() const { return m_arrSelected; }
    // Whether an option with the same contents is chosen.
    [[nodiscard]] bool isSelected(const QJsonValue &option) const;

    // The chosen list changed.
    std::function<void()> onChange;

    // platform::TableViewDataSource
    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;
    void didSelectRow(platform::TableView *view, int row) override;

private:
    QJsonArray m_arrItems;
    std::shared_ptr<QJsonArray> m_arrSelected;
};
