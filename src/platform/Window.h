#pragma once

#include "ViewController.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QObject;

namespace platform {

// The logical size of the phone screen in points. Sizes that screens compute from the screen
// width come from here. The width is the window's, within the widths phones have: a wider
// window shows a column of the widest phone's width in its middle.
class Screen final
{
public:
    static constexpr int DefaultWidth = 375;
    static constexpr int DefaultHeight = 667;
    // The smallest window in which nothing is cut.
    static constexpr int MinimumWidth = 360;
    static constexpr int MinimumHeight = 480;
    // The widest column: the widest phone.
    static constexpr int MaximumWidth = 430;

    [[nodiscard]] static int width();
    [[nodiscard]] static int height();
    // The window calls this when it is resized. Views sized by whenSized follow.
    static void setSize(int width, int height);
    // Runs apply now and again after every change of the screen size, for as long as context
    // lives: views that size themselves from the screen size lay out again on every resize.
    static void whenSized(QObject *context, std::function<void()> apply);
};

// The application's one phone-sized, right-to-left window. It shows the root screen and, on
// top of it, the screens presented modally, each covering the whole window. It is never
// smaller than Screen's minimum size.
class Window final : public QWidget
{
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // Takes ownership. The old root, with every screen it presents, is hidden at once and
    // deleted later.
    void setRootViewController(ViewController *vc);
    [[nodiscard]] ViewController *rootViewController() const { return m_root; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<ViewController> m_root;
};

} // namespace platform
