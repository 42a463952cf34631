#pragma once

class LoadStateView;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QString;
class QWidget;
namespace platform {
class CollectionView;
} // namespace platform

// What the main page's list blocks (product rows and grids, post rows and grids, the rows a
// block carries itself) are made of and how they look: a title and a more button over the items, a
// panel behind the items and the load state over them (the spinner, or why the items did not come
// with «تلاش دوباره», in the items' place; the title and the rest of the page stay). The title is
// plain text in the app font at 15 and the action-bar colour, the more button in the app font at
// 12 on its own colours with rounded corners, the panel in the cell colour.
class BlockHeader final
{
public:
    BlockHeader() = delete;

    struct Views
    {
        QLabel *title = nullptr;
        QPushButton *more = nullptr;   // none for a block without one
        QHBoxLayout *header = nullptr; // title first; a block may add to it
        QWidget *panel = nullptr;
        platform::CollectionView *items = nullptr;
        LoadStateView *state = nullptr;
    };

    // The height of a one-row block.
    static constexpr int RowHeight = 225;

    // Makes the views inside the block, lays them out and styles them. An empty moreTitle makes
    // no more button.
    [[nodiscard]] static Views build(QWidget *block, const QString &moreTitle, int headerHeight);
    // The height a block of that full height takes now: a block with nothing to show that
    // failed, or is asking again after a failure, takes a row's height (the reason and the
    // retry button rather than a screen of blank).
    [[nodiscard]] static int height(const QWidget *block, const Views &views, int full);
};
