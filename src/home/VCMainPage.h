#pragma once

#include <platform/ViewController.h>

// The main screen. For now a plain shell that carries the shop's name; the blocks, menus and
// bar buttons are built on it as they land.
class VCMainPage final : public platform::ViewController
{
    Q_OBJECT
public:
    explicit VCMainPage(QWidget *parent = nullptr);

protected:
    void viewDidLoad() override;
};
