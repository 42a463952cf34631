#pragma once

class QLabel;
class QPushButton;
class QString;
class QWidget;
namespace platform {
class CollectionView;
class Spinner;
} // namespace platform

// What the main page's list blocks (product rows and grids, post rows and grids) are made of and
// how they look: a title and a more button over the items, a panel behind the items and a
// spinner. The title is in the app font at 15 and the action-bar colour, the more button in the
// app font at 12 on its own colours with rounded corners, the panel in the cell colour.
class BlockHeader final
{
public:
    BlockHeader() = delete;

    struct Views
    {
        QLabel *title = nullptr;
        QPushButton *more = nullptr;
        QWidget *panel = nullptr;
        platform::CollectionView *items = nullptr;
        platform::Spinner *loading = nullptr;
    };

    // Makes the views inside the block and lays them out (the spinner is placed by the block).
    [[nodiscard]] static Views build(QWidget *block, const QString &moreTitle, int headerHeight);
    static void style(QLabel *title, QPushButton *more, QWidget *panel);
};
