#pragma once

#include <platform/TableView.h>

#include <QJsonArray>

#include <functional>

// The filter's feature list: one row per feature, its "label". The row of the feature whose
// options are shown stands out, and each row counts the feature's chosen options.
class DSFilterProperty final : public platform::TableViewDataSource
{
public:
    explicit DSFilterProperty(const QJsonArray &features);

    [[nodiscard]] const QJsonArray &arr() const { return m_arr; }
    void setCurrentRow(int row) { m_currentRow = row; }
    [[nodiscard]] int currentRow() const { return m_currentRow; }

    // How many options of the feature in that row are chosen.
    std::function<int(int row)> chosenCount;
    // A tap on a row.
    std::function<void(int row)> onSelect;

    // platform::TableViewDataSource
    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;
    void didSelectRow(platform::TableView *view, int row) override;

private:
    QJsonArray m_arr;
    int m_currentRow = -1;
};
