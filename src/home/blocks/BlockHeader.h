#pragma once

class QLabel;
class QPushButton;
class QWidget;

// The look shared by the main page's list blocks (product rows and grids, post rows and grids):
// the title in the app font at 15 and the action-bar colour, the more button in the app font at
// 12 on its own colours with rounded corners, and the panel behind the items in the cell colour.
class BlockHeader final
{
public:
    BlockHeader() = delete;

    static void style(QLabel *title, QPushButton *more, QWidget *panel);
};
